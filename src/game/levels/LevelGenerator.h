// Holds every level map, by mode and number (child i of the mode's holder is level i + 1),
// and starts the one of the attempt.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/levels/ICleanable.h"
#include "game/levels/IOnLevelFinished.h"
#include "game/types/LevelData.h"

namespace kegloop {

class ILevelMap;

class LevelMap;

class LevelGenerator : public engine::Component, public ICleanable, public IOnLevelFinished {
    ENGINE_COMPONENT(LevelGenerator)
public:
    static LevelGenerator* Instance;
    /// The level map of the current attempt (the lookup level objects use), or null.
    static ILevelMap* SelectedMap();

    std::vector<engine::Ref<engine::Node>> mapholder;           // by GameMode
    std::vector<std::vector<engine::Ref<LevelMap>>> levelMaps;  // built by Init
    engine::Ref<engine::Node> listLevel;
    engine::Ref<LevelMap> selectedLevelMap;
    LevelData selectedLevelData;
    engine::Ref<IOnLevelFinished> listenner;  // the level controller
    bool isInit = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void Init();
    /// Starts the level map of `levelData`; false (logged) when there is none.
    bool SetUp(IOnLevelFinished* listener, const LevelData& levelData);
    void Clean() override;
    void OnFinished(LevelMap* levelMap, int totalStar, bool isSkipped) override;

    /// The level map of `levelData`, or null when the scene has none.
    LevelMap* Find(const LevelData& levelData) const;
};

}  // namespace kegloop
