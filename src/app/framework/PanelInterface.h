// Base of the popups that close through an animation, in two steps:
//
//   1. Deactive() sets the animator's bool "Close" (no animator: nothing happens, the
//      popup stays open until something switches its node off);
//   2. the closing clip raises the event ClosePanel at its end; derived popups override
//      ClosePanel with what follows the close (as a rule: switch the node off, then their
//      own follow-up).
//
// Active() opens the popup and clears "Close", so a popup opened again while its closing
// clip still plays is open, not half-closed. Content contract: the popup's animator has a
// bool "Close" and a closing clip that raises ClosePanel at its end
// (anim/ui/popup.json is the stock one).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace kegloop {

class PanelInterface : public engine::Component {
public:
    const engine::MethodTable* Methods() const override;

    /// Starts the closing animation ("Close" = true); without an animator, nothing.
    virtual void Deactive();
    /// What happens once the popup has closed (nothing in the base).
    virtual void ClosePanel() {}
    virtual void SetUp();   ///< Active()
    virtual void Active();  ///< activates the popup's node, "Close" back to false

    /// True while "Close" is set and the closing clip has not ended.
    bool IsClosing() const;

protected:
    engine::Animator* Anim() const;
};

}  // namespace kegloop
