// The back key (Escape, or the platform's back button): one step back from the screen in
// front. The app controller calls Check every frame. A press acts only when the game
// clock has passed `timeBack` and `canBack` is on; after it acts, `timeBack` = now +
// `delayBack`. Each screen that exists has its row in BackKey.cpp; the screens still to
// come add theirs.
#pragma once

namespace kegloop {

class Controller;

class BackKey {
public:
    /// Handles this frame's back press, if any.
    static void Check(Controller& app);
    /// The step for the screen in front (what a handled press does).
    static void Dispatch(Controller& app);
};

}  // namespace kegloop
