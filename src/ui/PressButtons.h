// Press-animated buttons: a pointer down on the button sets its animator's "Active"; the
// press clip raises Sfx early and DoActive at its end, and DoActive runs the button's
// action and clears "Active". The action therefore follows the visible press, once per
// press however often the finger lands during the clip. Without an animator the action
// runs on pointer down (logged once), so a button never goes dead.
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
    void OnPointerDown(const engine::PointerEvent& e) override;

    void Sfx();
    void DoActive();

protected:
    /// What the button does once its press has played.
    virtual void Act() = 0;

private:
    bool warned_ = false;
};

/// A press animation whose action is bound in the scene (`actions`, called by name).
class ButtonAnim : public PressAnimatedButton {
    ENGINE_COMPONENT(ButtonAnim)
public:
    std::vector<engine::ButtonAction> actions;
    void Fields(engine::FieldVisitor& v) override;

protected:
    void Act() override;
};

/// HUD: replays the level.
class ReplayIG : public PressAnimatedButton {
    ENGINE_COMPONENT(ReplayIG)
protected:
    void Act() override;
};

/// Game-over panel: replay.
class ReplayBtn : public PressAnimatedButton {
    ENGINE_COMPONENT(ReplayBtn)
protected:
    void Act() override;
};

/// Game-over panel: skip the level for a rewarded video.
class SkipButton : public PressAnimatedButton {
    ENGINE_COMPONENT(SkipButton)
protected:
    void Act() override;
};

/// Win panel: replay.
class ReplayWinGame : public PressAnimatedButton {
    ENGINE_COMPONENT(ReplayWinGame)
protected:
    void Act() override;
};

/// Win panel: the next level.
class NextLevelWin : public PressAnimatedButton {
    ENGINE_COMPONENT(NextLevelWin)
protected:
    void Act() override;
};

}  // namespace kegloop
