// The win panel. For now it shows the stars of the win, stores them, and offers the next
// level (tap, Enter or Space) and a replay (F5).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TextRenderer;
}

namespace kegloop {

class WinGamePanel : public engine::Component {
    ENGINE_COMPONENT(WinGamePanel)
public:
    static WinGamePanel* Instance;
    engine::Ref<engine::TextRenderer> label;  // optional: shows the stars and the choices
    bool acceptInput = true;                  // off for headless checks that drive the panel

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Active();
    void Deactive();
    void OnNextLevelButton();
    void OnClickReplayButton();

private:
    float shownAt_ = 0;
};

}  // namespace kegloop
