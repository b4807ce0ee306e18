// F11: full screen and back. With a window manager it is SDL's desktop full screen. On a
// bare X server (a kiosk, Xvfb, a remote X without a desktop) nothing carries that out:
// SDL then takes the window for screen-sized while the server keeps it as it was, and
// the picture is drawn too big and clipped. There the window itself is moved and sized to
// cover the screen, and put back where it was on the next press, so the size SDL reports
// stays the window's real one.
#pragma once

struct SDL_Window;

namespace engine {

class FullScreen {
public:
    void Toggle(SDL_Window* window);
    bool active() const { return active_; }

private:
    bool active_ = false;
    bool covering_ = false;   // filled by hand (no window manager)
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
};

/// True unless the window is on an X server without a window manager.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace engine
