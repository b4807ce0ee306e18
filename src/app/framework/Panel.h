// Bases of the app's screens and popups.
//
//  - `Panel`: a full panel (game over, pause, win, settings, quit, shop). Opened with
//    SetUp() or Active(), closed with Deactive(); the base only switches its own node.
//  - `PanelInterface` (PanelInterface.h): a popup that closes through an animation.
//
// Derived classes override what they need; callers never reach into the animation.
#pragma once

#include "engine/core/Component.h"
#include "game/levels/OnBack.h"

namespace kegloop {

class Panel : public engine::Component, public kegloop::OnBack {
public:
    const engine::MethodTable* Methods() const override;

    virtual void Deactive();  ///< deactivates the panel's node
    virtual void SetUp();     ///< Active()
    virtual void Refresh() {}
    virtual void Active();    ///< activates the panel's node
    virtual void Init() = 0;
    virtual void Back() {}
    virtual void Close() {}
    /// The back operation of the panel (nothing by default).
    virtual void OnBack() {}
};

}  // namespace kegloop
