// The game-over panel. For now it offers a replay (tap, Enter, Space or F5).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TextRenderer;
}

namespace kegloop {

class GameOverPanel : public engine::Component {
    ENGINE_COMPONENT(GameOverPanel)
public:
    static GameOverPanel* Instance;
    engine::Ref<engine::TextRenderer> label;  // optional
    bool acceptInput = true;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Active();
    void Deactive();
    void OnClickReplayButton();

private:
    float shownAt_ = 0;
};

}  // namespace kegloop
