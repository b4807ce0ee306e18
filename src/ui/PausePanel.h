// The pause panel. For now: back to the level, or leaving it for the home screen.
#pragma once

#include "engine/core/Component.h"
#include "game/levels/LevelScreens.h"

namespace kegloop {

class PausePanel : public engine::Component, public IPauseScreen {
    ENGINE_COMPONENT(PausePanel)
public:
    static PausePanel* Instance;
    void Awake() override;
    void OnDestroy() override;
    void MoveToHome() override;
    /// Back to the level: the clock and the music run again, the panel closes.
    void ReturnGame();
};

}  // namespace kegloop
