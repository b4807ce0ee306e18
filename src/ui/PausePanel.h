// The pause panel. For now only leaving a level for the home screen, which (until the home
// screen exists) closes the game screen.
#pragma once

#include "engine/core/Component.h"

namespace kegloop {

class PausePanel : public engine::Component {
    ENGINE_COMPONENT(PausePanel)
public:
    static PausePanel* Instance;
    void Awake() override;
    void OnDestroy() override;
    void MoveToHome();
};

}  // namespace kegloop
