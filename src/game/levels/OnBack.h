#pragma once

namespace kegloop {

/// Marker of the screens that take part in back-key navigation (panels, menus, the level
/// controller). It has no operations: the app controller dispatches the key on the screen
/// in front.
class OnBack {
public:
    virtual ~OnBack() = default;
};

}  // namespace kegloop
