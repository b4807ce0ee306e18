// Press-animated buttons: a pointer down on the button sets its animator's bool "Active";
// the press clip raises Sfx early and DoActive at its end, and DoActive runs the button's
// action and clears "Active". The action therefore follows the visible press (not the
// release), once per press however often the finger lands during the clip.
//
// Content contract: an Animator on the button's node with a bool "Active" and a press
// clip that raises Sfx and, at its end, DoActive (anim/ui/button_press.json). Without one
// the action runs on pointer down, logged once, so a button never goes dead. A button
// whose node goes off in mid-press presses normally once it is back.
//
// A concrete button overrides Act(). Also here: ButtonAnim (the action bound in the scene),
// ButtonUI, ActiveControll, OnClickImg and the marker components.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace kegloop {

class PressAnimatedButton : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;  // looked up at the first frame when not set
    bool interactable = true;

    void Fields(engine::FieldVisitor& v) override;
    const engine::MethodTable* Methods() const override;
    void Start() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& e) override;

    /// The button sound (raised by the press clip).
    void Sfx();
    /// The end of the press: "Active" back to false, then the action.
    void DoActive();

protected:
    /// What the button does once its press has played.
    virtual void Act() = 0;

private:
    bool warned_ = false;
};

/// A press animation whose action is bound in the scene (`actions`, called by name); with
/// no actions it only presses and sounds.
class ButtonAnim : public PressAnimatedButton {
    ENGINE_COMPONENT(ButtonAnim)
public:
    std::vector<engine::ButtonAction> actions;
    void Fields(engine::FieldVisitor& v) override;

protected:
    void Act() override;
};

/// Plays the button sound; for buttons whose look and action are wired in the scene.
class ButtonUI : public engine::Component {
    ENGINE_COMPONENT(ButtonUI)
public:
    const engine::MethodTable* Methods() const override;
    virtual void Sfx();
};

/// Switches its own node off (for animation events).
class ActiveControll : public engine::Component {
    ENGINE_COMPONENT(ActiveControll)
public:
    const engine::MethodTable* Methods() const override;
    void Deactive();
};

/// A tap target inside a level: while the level controller lets presses through
/// (`canPress`), pointer down sets its `isClicked` and pointer up clears it; otherwise the
/// press is logged ("Return", "ReturnUp") and ignored.
class OnClickImg : public engine::Component {
    ENGINE_COMPONENT(OnClickImg)
public:
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
};

/// Markers: they only name nodes of the scene.
class NavigationBar : public engine::Component {
    ENGINE_COMPONENT(NavigationBar)
public:
    std::vector<engine::Ref<engine::Node>> dotImages;
    void Fields(engine::FieldVisitor& v) override;
};
class TopButton : public engine::Component {
    ENGINE_COMPONENT(TopButton)
};
class BackButton : public engine::Component {
    ENGINE_COMPONENT(BackButton)
};

}  // namespace kegloop
