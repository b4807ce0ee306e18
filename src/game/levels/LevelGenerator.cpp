#include "game/levels/LevelGenerator.h"

#include "app/Controller.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/levels/LevelMap.h"

namespace kegloop {

using engine::Log;

LevelGenerator* LevelGenerator::Instance = nullptr;

void LevelGenerator::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("mapholder", mapholder);
}

void LevelGenerator::Awake() { Instance = this; }

void LevelGenerator::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelGenerator::Init() {
    if (isInit) return;
    isInit = true;
    levelMaps.clear();
    for (int m = 0; m < Controller::TOTAL_MODE; ++m) {
        std::vector<engine::Ref<LevelMap>> list;
        engine::Node* holder = size_t(m) < mapholder.size() ? mapholder[size_t(m)].Get() : nullptr;
        int want = Controller::GetTotalLevel(GameMode(m));
        int have = holder ? holder->ChildCount() : 0;
        for (int i = 0; i < want && i < have; ++i) {
            LevelMap* map = holder->GetChild(i)->GetComponent<LevelMap>();
            if (!map) {
                Log::Error("LevelGenerator: ", holder->GetChild(i)->Path(), " has no LevelMap; ",
                           GameModeName(GameMode(m)), " stops at level ", i);
                break;
            }
            list.push_back(map);
        }
        if (int(list.size()) < want)
            Log::Warning("LevelGenerator: ", GameModeName(GameMode(m)), " has ", list.size(), " of its ", want,
                         " levels in the scene");
        levelMaps.push_back(std::move(list));
    }
}

LevelMap* LevelGenerator::Find(const LevelData& d) const {
    size_t m = size_t(d.mode);
    if (m >= levelMaps.size() || d.level < 1 || size_t(d.level) > levelMaps[m].size()) return nullptr;
    return levelMaps[m][size_t(d.level - 1)].Get();
}

bool LevelGenerator::SetUp(IOnLevelFinished* listener, const LevelData& levelData) {
    Init();
    Clean();
    selectedLevelData = levelData;
    listenner = listener;
    Log::Info("Setselected level map!!! ", GameModeName(levelData.mode), " ", levelData.level);
    LevelMap* map = Find(levelData);
    selectedLevelMap = map;
    if (!map) {
        Log::Error("LevelGenerator: there is no level map for ", GameModeName(levelData.mode), " level ",
                   levelData.level);
        return false;
    }
    Log::Info("S done!!!");
    map->SetUp(levelData, this);
    listLevel = mapholder[size_t(levelData.mode)];
    return true;
}

void LevelGenerator::Clean() {
    if (selectedLevelMap) selectedLevelMap->node().SetActive(false);
}

void LevelGenerator::OnFinished(LevelMap* levelMap, int totalStar, bool) {
    if (listenner) listenner->OnFinished(levelMap, totalStar, false);
}

}  // namespace kegloop
