// F11 on a bare X server (no window manager, as in a kiosk or Xvfb): the window covers the
// screen and comes back, and the picture is drawn at the window's real size throughout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "XvfbServer.h"
#include "engine/platform/Application.h"
#include "engine/platform/FullScreen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

// Last: Xlib's macros (None, Bool) would clash with the engine's names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

using namespace engine;

namespace {

struct Sizes {
    uint64_t frame;
    int drawnW, drawnH;   // what the picture is drawn at
    int realW, realH;     // what the X server says the window is
};

void RealSize(SDL_Window* w, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    width = height = 0;
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XWindowAttributes a;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) width = a.width, height = a.height;
}

void PressF11(InputScript& s, uint64_t frame) {
    InputEvent down, up;
    down.type = InputEvent::Type::KeyDown;
    up.type = InputEvent::Type::KeyUp;
    down.key = up.key = Key::F11;
    s.Add(frame, down);
    s.Add(frame + 1, up);
}

}  // namespace

TEST(FullScreen, F11WithoutAWindowManagerCoversTheScreenAndComesBackAtTheRealSize) {
    // A server that cannot be reached (another one took its number meanwhile on a busy
    // machine) is replaced, up to three times.
    std::unique_ptr<XvfbServer> x;
    for (int attempt = 0; attempt < 3 && !x; ++attempt) {
        x = std::make_unique<XvfbServer>();
        if (!x->Start("1280x1024x24")) GTEST_SKIP() << "no Xvfb here (./run setup installs it)";
        Display* d = XOpenDisplay(x->display().c_str());
        if (d) XCloseDisplay(d);
        else x.reset();
    }
    ASSERT_TRUE(x) << "Xvfb started but took no connection";
    setenv("DISPLAY", x->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // No session bus goes with this server: SDL's attempt to start one leaks inside libdbus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    std::vector<Sizes> seen;
    {
        AppOptions o;
        o.frames = 40;
        o.width = 540;
        o.height = 960;
        o.drawEveryFrame = true;
        Application app(o);
        PressF11(app.script(), 5);
        PressF11(app.script(), 22);
        app.onFrameDrawn = [&seen](Application& a) {
            Sizes s{a.ranFrames(), a.device()->width(), a.device()->height(), 0, 0};
            RealSize(a.window(), s.realW, s.realH);
            seen.push_back(s);
        };
        int code = app.Run([](Scene& s, Application&) { s.CreateNode("cam")->AddComponent<Camera>(); });
        EXPECT_EQ(code, 0);
        if (app.window()) EXPECT_FALSE(WindowManagerRuns(app.window()));
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(seen.size(), 40u);
    for (const Sizes& s : seen) {
        // A frame or two may pass while the server carries a change out.
        bool settling = (s.frame >= 5 && s.frame <= 7) || (s.frame >= 22 && s.frame <= 24);
        if (settling) continue;
        EXPECT_EQ(s.drawnW, s.realW) << "frame " << s.frame;
        EXPECT_EQ(s.drawnH, s.realH) << "frame " << s.frame;
        int wantW = s.frame > 7 && s.frame < 22 ? 1280 : 540, wantH = s.frame > 7 && s.frame < 22 ? 1024 : 960;
        EXPECT_EQ(s.realW, wantW) << "frame " << s.frame;
        EXPECT_EQ(s.realH, wantH) << "frame " << s.frame;
    }
}
