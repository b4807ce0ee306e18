/*
 * Indexes the scene's level maps by mode and number, starts the requested one and passes its
 * result up. Init builds the index once; SetUp switches the previous map off, looks up the new one
 * with Find and starts it with this generator as its listener. The map's win then arrives in
 * OnFinished and goes on to the listener given to SetUp. Level objects reach the current map
 * through the lookup that Awake registers.
 */
#include "game/levels/LevelGenerator.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "game/levels/GameController.h"
#include "game/levels/LevelMap.h"
#include "game/types/GameMode.h"

namespace kegloop {

using engine::Log;

LevelGenerator* LevelGenerator::Instance = nullptr;

void LevelGenerator::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("mapholder", mapholder);
}

void LevelGenerator::Awake() {
    Instance = this;
    SetSelectedLevelMapLookup(&LevelGenerator::SelectedMap);
}

ILevelMap* LevelGenerator::SelectedMap() {
    // The level controller's generator; without a controller (the home screen's toy, small
    // scenes) the generator that woke last.
    LevelGenerator* generator = GameController::Instance ? GameController::Instance->levelHolder.Get() : nullptr;
    if (!generator) generator = Instance;
    return generator ? generator->selectedLevelMap.Get() : nullptr;
}

void LevelGenerator::OnDestroy() {
    // The last generator to wake holds Instance, so an older one being destroyed must leave it
    // alone.
    if (Instance == this) Instance = nullptr;
}

namespace {

// "Level 7" -> 7; 0 for any other name.
int LevelNumberOf(const std::string& name) {
    if (name.rfind("Level ", 0) != 0 || name.size() == 6) return 0;
    int n = 0;
    for (size_t i = 6; i < name.size(); ++i) {
        // The limit is tested before the multiplication, so n stays at or below 1000009 and the
        // int cannot overflow.
        if (name[i] < '0' || name[i] > '9' || n > 100000) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

void LevelGenerator::Init() {
    if (isInit) return;
    isInit = true;
    levelMaps.clear();
    for (int m = 0; m < TOTAL_MODE; ++m) {
        std::vector<engine::Ref<LevelMap>> list;
        engine::Node* holder = size_t(m) < mapholder.size() ? mapholder[size_t(m)].Get() : nullptr;
        int want = GetTotalLevel(GameMode(m));
        int have = holder ? holder->ChildCount() : 0;
        int found = 0;
        for (int i = 0; i < have; ++i) {
            engine::Node* child = holder->GetChild(i);
            // Maps loaded from level files are named after their number, so a level file
            // that was skipped leaves a hole instead of moving every later level down.
            int number = LevelNumberOf(child->name());
            // "Level 7" goes to index 6 wherever it stands among its siblings; a child without a
            // number, or with number 0, takes its own position.
            int index = number > 0 ? number - 1 : i;
            if (index >= want) {
                Log::Error("LevelGenerator: ", child->Path(), " is past the last of the ", want, " ",
                           GameModeName(GameMode(m)), " levels; it is not played");
                continue;
            }
            LevelMap* map = child->GetComponent<LevelMap>();
            if (!map) {
                Log::Error("LevelGenerator: ", child->Path(), " has no LevelMap component");
                continue;
            }
            // Growing the list fills holes with null: "Level 1" and "Level 4" alone give four
            // entries, and Find returns null for levels 2 and 3.
            if (size_t(index) >= list.size()) list.resize(size_t(index) + 1);
            list[size_t(index)] = map;
            ++found;
        }
        if (found < want)
            Log::Warning("LevelGenerator: ", GameModeName(GameMode(m)), " has ", found, " of its ", want,
                         " levels in the scene");
        // A mode without a holder still adds its empty list, because Find uses the mode as the
        // index.
        levelMaps.push_back(std::move(list));
    }
}

LevelMap* LevelGenerator::Find(const LevelData& d) const {
    size_t m = size_t(d.mode);
    // Levels count from 1, so 0 and below are rejected before the subtraction. Before Init the
    // index is empty and the result is null.
    if (m >= levelMaps.size() || d.level < 1 || size_t(d.level) > levelMaps[m].size()) return nullptr;
    return levelMaps[m][size_t(d.level - 1)].Get();
}

bool LevelGenerator::SetUp(IOnLevelFinished* listener, const LevelData& levelData) {
    Init();
    // Clean works on selectedLevelMap, so it must run before the new map replaces the old one
    // there. A failed lookup therefore still leaves the previous level switched off.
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
    // An attempt plays the same whatever was played before it: a fresh physics world and
    // fixed steps that start a whole step after set-up.
    engine::PhysicsWorld2D::Of(scene()).StartFresh();
    scene().RestartFixedSteps();
    map->SetUp(levelData, this);
    // A map was found, so Init had a holder at this index and the access is in range.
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
