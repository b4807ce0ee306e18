/*
 * Runs the program: opens a window or a headless device, builds the scene, then loops over input,
 * scene update and drawing until the frame count or a quit ends it. In a window, SDL events become
 * input events that are applied at once and, when recording, written down with their frame number.
 * A frame whose draw record looks like the one last shown is skipped, unless an expose, a
 * screenshot, visible stats or an option calls for drawing. Run must set up device, input and
 * scene in that order, and the destructor takes them down from the scene outwards.
 */
#include "engine/platform/Application.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/ReplayFile.h"
#include "engine/platform/WindowPath.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"

namespace engine {
namespace {
Application* gCurrent = nullptr;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Escape and Android's back button share one key. PollEvents drops whatever maps to None, so such
// keys reach neither the input nor a recording.
Key KeyOf(const SDL_Keysym& k) {
    switch (k.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        case SDLK_F4: return Key::F4;
        case SDLK_F5: return Key::F5;
        case SDLK_F6: return Key::F6;
        case SDLK_F7: return Key::F7;
        case SDLK_F8: return Key::F8;
        case SDLK_F9: return Key::F9;
        case SDLK_F10: return Key::F10;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        default: return Key::None;
    }
}

// Tells the node's own components first, then goes down into its children in order. The walk
// enters inactive nodes too, since the test is made on each component.
void SendFocus(Node& n, bool focus) {
    for (auto& c : n.components())
        if (c->IsActiveAndEnabled()) c->OnApplicationFocus(focus);
    for (size_t i = 0; i < n.children().size(); ++i) SendFocus(*n.children()[i], focus);
}
}  // namespace

// Remembers the application that was current, so that the destructor can bring it back when this
// one ends.
Application::Application(AppOptions options) : options_(std::move(options)) {
    previous_ = gCurrent;
    gCurrent = this;
}

Application::~Application() {
    if (scene_) {
        // The stats pass is a member of this object, so the scene's render system must let go of
        // its pointer first.
        if (auto* rs = scene_->FindSystem<RenderSystem>()) rs->RemoveScreenPass(&stats_);
        scene_.reset();
    }
    // The device draws into the window and so has to go before it; SDL_Quit comes after both.
    device_.reset();
    TextEngine::Shutdown();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
    if (gCurrent == this) gCurrent = previous_;
}

Application* Application::Current() { return gCurrent; }

// Work given before the first frame has ended waits for Run; later work is called right here,
// before this method returns.
void Application::AfterFirstFrame(std::function<void()> work) {
    if (ranFrames_ > 0) work();
    else afterFirstFrame_.push_back(std::move(work));
}

void Application::FirstFramePresented(Clock::time_point start) {
    firstFrameMs_ = MsSince(start);
    if (options_.headless) return;
    // The monotonic clock lets a benchmark that started this process measure from exec.
    long long clockUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
    Log::Info("Platform: first frame presented ", int(firstFrameMs_), " ms after start-up began (monotonic clock ",
              clockUs, " us)");
}

// Tries the GPU path first unless the software path was chosen, and falls back when the renderer
// it got is really a software one. A window that cannot be made at all ends start-up instead.
bool Application::OpenWindow() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The class a desktop groups the window by and matches with its launcher entry (unless
    // the player set one).
    if (!options_.appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options_.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.appId.c_str(), 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Platform: SDL video cannot start (", SDL_GetError(), "); run with --headless where there is no display");
        return false;
    }
    // Set only after SDL_Init worked, so the destructor calls SDL_Quit only when there is
    // something to quit.
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The software option wins when both it and the gpu option are set.
    WindowPath path = ChooseWindowPath({.choice = options_.software ? WindowPathChoice::Software
                                                  : options_.gpu    ? WindowPathChoice::Gpu
                                                                    : WindowPathChoice::Auto,
                                        .videoDriver = driver ? driver : ""});
    if (!path.software) {
        if (!MakeWindow(false)) return false;
        std::string gl = device_->GlRendererString();
        // With the gpu option the result is kept even if it is a software rasterizer; the fallback
        // is only for a path that was chosen automatically.
        if (!options_.gpu && (device_->IsSoftware() || IsSoftwareRasterizer(gl))) {
            // The GPU renderer turned out to be a CPU one: start over without GL.
            path = {true, gl.empty() ? "no GPU renderer could be made" : "the GL renderer \"" + gl + "\" is a software rasterizer"};
            device_.reset();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        } else {
            Log::Info("Platform: GPU path, SDL renderer \"", device_->RendererName(), "\"", gl.empty() ? "" : " on \"" + gl + "\"",
                      " (", path.reason, ")");
            return true;
        }
    }
    if (!MakeWindow(true)) return false;
    Log::Info("Platform: software path, SDL software renderer into the window surface (", path.reason, ")");
    return true;
}

bool Application::MakeWindow(bool software) {
    // The software renderer draws into the window surface; with acceleration on, SDL would
    // present that surface through a GL texture and pay for GL after all.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The size asked for is in window units. On a high-DPI display the device can have more
    // pixels, which is why mouse positions go through WindowToPixels.
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error("Platform: cannot open a window (", SDL_GetError(), "); run with --headless where there is no display");
        return false;
    }
    if (!options_.icon.empty()) {
        std::vector<uint32_t> argb;
        const int size = 64;
        if (ArtCache::RasterizeFile(options_.icon, size, size, argb)) {
            // The surface borrows argb's memory rather than copying it, so the vector has to
            // outlive the surface. A row is 64 * 4 = 256 bytes. An icon that cannot be drawn is
            // left out and does not stop the window.
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
            if (s) SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }
    device_ = RenderDevice::ForWindow(window_, {.vsync = true, .allowGpu = !software});
    return device_ != nullptr;
}

// Scales by the ratio of device pixels to window units: in a window 800 units wide with 1600
// pixels, x = 100 becomes 200. Without a usable window size the point is returned unchanged.
Vec2 Application::WindowToPixels(float x, float y) const {
    if (!window_ || !device_) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * float(device_->width()) / float(ww), y * float(device_->height()) / float(wh)};
}

// Merges mouse and touch into one pointer: whichever goes down first holds it, and the other is
// ignored until it is released. Needs scene_ to exist, because focus changes are sent into its
// tree.
void Application::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || primaryFinger_ >= 0) break;
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                Feed({mouseDown_ ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                              WindowToPixels(float(e.button.x), float(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || primaryFinger_ >= 0) break;
                // Moves matter to a recording only while the pointer is held.
                if (mouseDown_) Feed({InputEvent::Type::PointerMove, WindowToPixels(float(e.motion.x), float(e.motion.y))});
                else Input::Apply({InputEvent::Type::PointerMove, WindowToPixels(float(e.motion.x), float(e.motion.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the primary pointer until it lifts.
                if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0 && !mouseDown_) primaryFinger_ = int64_t(e.tfinger.fingerId);
                // Other fingers are dropped. One that is already down when the primary lifts does
                // not take over; it has to touch down again.
                if (int64_t(e.tfinger.fingerId) != primaryFinger_) break;
                // SDL gives finger positions as fractions of the window, so they are multiplied by
                // the pixel size directly: 0.5 on a device 1280 wide is 640.
                Vec2 p{e.tfinger.x * float(device_->width()), e.tfinger.y * float(device_->height())};
                InputEvent::Type t = e.type == SDL_FINGERDOWN   ? InputEvent::Type::PointerDown
                                     : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                              : InputEvent::Type::PointerMove;
                Feed({t, p});
                if (e.type == SDL_FINGERUP) primaryFinger_ = -1;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes the system send more key-down events; only the first counts
                // as a press.
                if (e.key.repeat) break;
                Key k = KeyOf(e.key.keysym);
                if (k == Key::None) break;
                InputEvent ev;
                ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                ev.key = k;
                Feed(ev);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    redraw_ = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    SendFocus(scene_->root(), e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            default: break;
        }
    }
}

// Tags the event with frame_, so Run must set that before it polls.
void Application::Feed(const InputEvent& e) {
    Input::Apply(e);
    if (!options_.record.empty()) recorded_ += ReplayFile::FormatEvent(frame_, e);
}

void Application::RenderFrame(bool present) {
    RenderSystem& rs = scene_->System<RenderSystem>();
    rs.Render(*device_);
    // The hook runs after the scene is rendered and before anything is presented.
    if (onFrameDrawn) onFrameDrawn(*this);
    if (present) device_->Present();
}

// Returns 0 when the run and the files asked for succeeded, and 1 when no device could be made or
// the screenshot or recording could not be written.
int Application::Run(const SceneBuilder& build) {
    Clock::time_point start = Clock::now();
    bool headless = options_.headless;
    if (headless) {
        device_ = RenderDevice::Headless(options_.width, options_.height);
        if (!device_) return 1;
    } else if (!OpenWindow()) {
        return 1;
    }
    // Input size and random seed are set before the scene is built, so the builder can already use
    // both. The replay loader needs the screen size as well.
    Input::Reset();
    Input::SetScreenSize({float(device_->width()), float(device_->height())});
    if (options_.seed) Random::Seed(*options_.seed);
    if (!options_.replay.empty()) {
        ReplayLoad replay = ReplayFile::Load(options_.replay, Input::ScreenSize());
        // A replay that cannot be opened leaves the script as it was, and the run goes on.
        if (replay.opened) script_ = std::move(replay.script);
    }

    scene_ = std::make_unique<Scene>();
    scene_->MakeCurrent();
    RenderSystem& rs = scene_->System<RenderSystem>();
    rs.AddScreenPass(&stats_);
    if (build) build(*scene_, *this);

    // An explicit count wins, including 0; otherwise headless runs 60 frames and a window runs
    // until quit, marked by -1. The loop tests for the negative value before casting it to
    // unsigned.
    int frames = options_.frames >= 0 ? options_.frames : (headless ? 60 : -1);
    constexpr double kFrame = 1.0 / 60.0;
    Clock::time_point last = Clock::now();
    bool wroteShot = false;
    for (uint64_t f = 0; frames < 0 || f < uint64_t(frames); ++f) {
        Clock::time_point frameStart = Clock::now();
        frame_ = f;
        bool lastFrame = frames >= 0 && f + 1 == uint64_t(frames);
        Input::BeginFrame();
        if (!headless) PollEvents();
        // Scripted events come after the live ones and before the scene update, so both act in
        // this same frame.
        script_.ApplyFrame(f);
        if (quit_) lastFrame = true;  // one more frame, so that a screenshot shows the end
        Input::SetScreenSize({float(device_->width()), float(device_->height())});
        if (Input::KeyDown(Key::F9)) stats_.visible = !stats_.visible;
        if (Input::KeyDown(Key::F11)) fullScreen_.Toggle(window_);

        // Headless time is a fixed 1/60 s whatever the real speed. In a window a stall is capped:
        // after 3 s without a frame the scene moves on by only 0.25 s.
        double dt = headless ? kFrame : std::min(std::chrono::duration<double>(frameStart - last).count(), 0.25);
        // On the first frame last was set only a moment ago, so the measured time would be close
        // to zero.
        if (!headless && f == 0) dt = kFrame;
        last = frameStart;
        Clock::time_point updateStart = Clock::now();
        scene_->Frame(dt);
        double sceneMs = MsSince(updateStart);
        // The fixed systems run inside Frame, so their time is taken off sceneMs below to keep the
        // two figures from overlapping.
        double physicsMs = scene_->time().fixedSystemsSeconds * 1000.0;

        Clock::time_point renderStart = Clock::now();
        bool shot = lastFrame && !options_.screenshot.empty();
        bool draw = !headless || shot || stats_.visible;
        if (draw && !headless && !shot && !stats_.visible && !options_.drawEveryFrame) {
            // An idle frame (nothing on screen changed, no expose) is neither drawn nor shown.
            rs.Record(*device_, frameRecord_);
            draw = redraw_ || !frameRecord_.LooksLike(shownRecord_);
            // The new record becomes the one to compare with, and the old one is kept as the
            // buffer for the next recording.
            if (draw) std::swap(frameRecord_, shownRecord_);
        }
        if (draw) {
            // Not presented yet: the screenshot has to be read first, as the back buffer's content
            // is not dependable after Present.
            RenderFrame(false);
            // Taken before the picture is saved, so the time to write the PNG is not counted.
            if (firstFrameMs_ < 0 && headless) firstFrameMs_ = MsSince(start);
            if (shot && (wroteShot = device_->SavePng(options_.screenshot)))
                Log::Info("screenshot: ", options_.screenshot, " (", device_->width(), "x", device_->height(), ")");
            device_->Present();
            redraw_ = false;
            ++drawnFrames_;
            if (firstFrameMs_ < 0) FirstFramePresented(start);
        }
        double renderMs = draw ? MsSince(renderStart) : 0;
        stats_.Add({float(MsSince(frameStart)), float(sceneMs - physicsMs), float(physicsMs), float(renderMs)});

        if (!headless) {
            // Vsync paces a loop that presents; otherwise sleep out the 1/60 s, waking early
            // for input.
            double left = kFrame * 1000.0 - MsSince(frameStart);
            // Passing nullptr leaves the event in the queue for the next PollEvents. A frame that
            // took 4 ms has about 12.7 ms left and waits up to 12.
            if (left >= 1.0 && !quit_) SDL_WaitEventTimeout(nullptr, int(left));
        }
        if (++ranFrames_ == 1) {
            std::vector<std::function<void()>> work;
            // The list is moved out before the calls. ranFrames_ is already 1, so work that calls
            // AfterFirstFrame again runs at once and does not touch the list being walked.
            work.swap(afterFirstFrame_);
            for (auto& w : work) w();
        }
        if (lastFrame) break;
    }
    if (!headless)
        Log::Info("Platform: ", ranFrames_, " frames, ", drawnFrames_, " drawn (the others showed nothing new)");
    if (!options_.screenshot.empty() && !wroteShot) {
        // Zero frames, or the picture failed: draw once more so the file still appears.
        RenderFrame(false);
        wroteShot = device_->SavePng(options_.screenshot);
    }
    rs.RemoveScreenPass(&stats_);
    bool recorded = true;
    if (!options_.record.empty()) {
        std::FILE* out = std::fopen(options_.record.c_str(), "w");
        // The size line gives the device's pixels, the units in which the pointer positions were
        // recorded.
        recorded = out && std::fprintf(out, "# kegloop replay\nsize %d %d\n%s", device_->width(), device_->height(), recorded_.c_str()) >= 0;
        // Buffered text may reach the disk only on closing, so a full disk can show up here first.
        if (out && std::fclose(out) != 0) recorded = false;
        if (!recorded) Log::Error("Platform: cannot write the recording ", options_.record);
    }
    // A screenshot counts only if one was asked for; recorded stays true when no recording was
    // wanted.
    return (options_.screenshot.empty() || wroteShot) && recorded ? 0 : 1;
}

}  // namespace engine
