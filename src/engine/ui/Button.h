// A pressable UI target: pointer down, up and click, an `interactable` switch, a pressed
// and a disabled tint on its graphic, and click actions: callbacks set in code and
// methods called by name on scene nodes (`actions`). While not interactable it runs no
// click actions; other components on its node still get the pointer events (the game's
// press-animated buttons act on pointer down).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A click action bound in the scene: `method` called by name on the components of `target`.
struct ButtonAction {
    Ref<Node> target;
    std::string method;
    std::string arg;  // passed when not empty
    void Fields(FieldVisitor& v) {
        v("target", target);
        v("method", method);
        v("arg", arg);
    }
};

class Button : public Component {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted; default: the graphic on this node
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.6f};
    std::vector<ButtonAction> actions;

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("pressedTint", pressedTint);
        v("disabledTint", disabledTint);
        v("actions", actions);
    }

    /// Called on every click while interactable (not copied by Instantiate).
    std::vector<std::function<void()>> onClick;
    void SetInteractable(bool on);
    bool isPressed() const { return pressed_; }
    /// Runs the click actions as if clicked (when interactable).
    void Click();

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    void ApplyTint();
    Graphic* Target() const;
    bool pressed_ = false;
};

}  // namespace engine
