// The in-game HUD. For now: shown and hidden with the game screen, told the level.
#pragma once

#include "engine/core/Component.h"
#include "game/levels/ICleanable.h"
#include "game/levels/LevelData.h"

namespace kegloop {

class GameUI : public engine::Component, public ICleanable {
    ENGINE_COMPONENT(GameUI)
public:
    static GameUI* Instance;
    LevelData previousData = LevelData::None();

    void Awake() override;
    void OnDestroy() override;
    void SetUp(const LevelData& levelData);
    /// Lets level objects be dragged again.
    void Clean() override;
    void Show();
    void Active();
    void Deactive();
};

}  // namespace kegloop
