// The continue offer: a five-second bar running out with a decline button that comes in
// after the first two seconds (so a finger still on the screen from play cannot decline by
// accident). Running out or declining answers the caller false; what "continue" does is
// bound in the scene.
#pragma once

#include <functional>

#include "app/framework/PanelInterface.h"

namespace engine {
class Image;
class Node;
}

namespace kegloop {

class ContinuePanel : public PanelInterface {
    ENGINE_COMPONENT(ContinuePanel)
public:
    static constexpr float kSeconds = 5;
    static constexpr float kNoButtonAfter = 2;  // seconds before the decline button shows
    engine::Ref<engine::Image> progressImg;
    engine::Ref<engine::Node> noBtn;
    float timer = kSeconds;
    bool active = false;
    std::function<void(bool)> callback;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Update() override;

    using PanelInterface::SetUp;
    void SetUp(std::function<void(bool)> callback);
    void Continue();
    void NoThankClick();
    void ClosePanel() override;

private:
    void Answer(bool value);
};

}  // namespace kegloop
