/*
 * Switches a window in and out of full screen in one of two ways, depending on whether a window
 * manager answers. Toggle asks WindowManagerRuns only on the way in and notes a hand-made full
 * screen in covering_, so the way out undoes the same method. active_ is true in both kinds of
 * full screen, and stays as it was when a step that is checked fails.
 */
#include "engine/platform/FullScreen.h"

#include "engine/core/Log.h"

// Last: Xlib's macros (None, Bool) would clash with the engine's names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#ifdef KEGLOOP_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

bool WindowManagerRuns(SDL_Window* window) {
#ifdef KEGLOOP_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Whatever is not known to be X11 counts as managed, which leaves the work to SDL.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A compliant window manager names its check window on the root (EWMH).
    Display* d = info.info.x11.display;
    // True means look up only: None comes back when no client has ever created this atom.
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                    &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

void FullScreen::Toggle(SDL_Window* window) {
    if (!window) return;
    // This must come first: active_ is set here too, so the SDL branch below would leave the
    // window at screen size.
    if (covering_) {
        SDL_SetWindowSize(window, windowedW_, windowedH_);
        SDL_SetWindowPosition(window, windowedX_, windowedY_);
        covering_ = active_ = false;
        return;
    }
    if (!active_ && !WindowManagerRuns(window)) {
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) {
            Log::Error("Platform: cannot find the screen's size for full screen: ", SDL_GetError());
            return;
        }
        // Saved before the window moves, since these values are the only way back.
        SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window, &windowedW_, &windowedH_);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
        covering_ = active_ = true;
        return;
    }
    if (SDL_SetWindowFullscreen(window, active_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Error("Platform: cannot switch full screen: ", SDL_GetError());
        return;
    }
    active_ = !active_;
}

}  // namespace engine
