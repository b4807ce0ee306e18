// The frame loop of the running game, windowed or headless:
//     poll input -> scene.Frame -> render -> present (-> wait for the next 1/60 s)
// Windowed, SDL owns the window and real time drives the scene. Headless, each frame is
// exactly 1/60 s on a virtual clock, input comes from a script or replay file, and the
// scene is drawn only when a picture is asked for (a screenshot on the last frame).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/FullScreen.h"
#include "engine/render/RenderContext.h"

struct SDL_Window;

namespace engine {

class RenderDevice;

struct AppOptions {
    bool headless = false;
    int frames = -1;                 ///< frames to run; -1: until quit (headless: 60)
    std::string screenshot;          ///< PNG written from the last frame
    std::string replay;              ///< replay file fed as input
    std::string record;              ///< windowed: the session's input written as a replay file
    std::optional<uint32_t> seed;    ///< random seed
    std::string dataDir;             ///< where the save lives (empty: default)
    std::string level;               ///< "MODE:N" to start at (empty: home)
    int width = 540, height = 960;   ///< window or headless surface, pixels (portrait 9:16)
    bool software = false;           ///< windowed: force the software renderer
    bool gpu = false;                ///< windowed: force the GPU renderer, even on a software GL
    bool drawEveryFrame = false;     ///< windowed: draw frames that show nothing new too (benchmarks)
    std::string title = "Kegloop";
    std::string appId;               ///< windowed: the window's class (X11) and app id (Wayland)
    std::string icon;                ///< windowed: an SVG file shown as the window's icon
};

class Application {
public:
    using SceneBuilder = std::function<void(Scene& scene, Application& app)>;

    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The running application, or null.
    static Application* Current();

    /// Opens the window (or headless surface), builds the scene with `build` and runs the
    /// frame loop. Returns the process exit code (non-zero when start-up failed).
    int Run(const SceneBuilder& build);
    /// Ends the loop after the current frame.
    void Quit() { quit_ = true; }

    const AppOptions& options() const { return options_; }
    Scene& scene() { return *scene_; }
    RenderDevice* device() { return device_.get(); }
    /// Scripted input for the headless runner (the replay file's events land here too).
    InputScript& script() { return script_; }
    FrameStats& stats() { return stats_; }
    /// The window (null headless).
    SDL_Window* window() const { return window_; }
    /// Milliseconds from Run to the first presented (or, headless, rendered) frame.
    double firstFrameMs() const { return firstFrameMs_; }

    /// Runs `work` once the first frame is on screen (at once when it already is): start-up
    /// work the first picture does not need.
    void AfterFirstFrame(std::function<void()> work);
    /// Frames run and frames drawn so far (a window skips drawing idle frames).
    uint64_t ranFrames() const { return ranFrames_; }
    uint64_t drawnFrames() const { return drawnFrames_; }

    /// Called after each frame is drawn, before present (tests and tools).
    std::function<void(Application&)> onFrameDrawn;

private:
    bool OpenWindow();
    /// The window and its device: GPU renderer or the software one into the window surface.
    bool MakeWindow(bool software);
    void PollEvents();
    void RenderFrame(bool present);
    /// Applies a window event to Input (and to the recording).
    void Feed(const InputEvent& e);
    Vec2 WindowToPixels(float x, float y) const;
    void FirstFramePresented(std::chrono::steady_clock::time_point start);

    AppOptions options_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<RenderDevice> device_;
    SDL_Window* window_ = nullptr;
    InputScript script_;
    FrameStats stats_;
    bool quit_ = false;
    bool sdlStarted_ = false;
    int64_t primaryFinger_ = -1;
    bool mouseDown_ = false;
    double firstFrameMs_ = -1;
    Application* previous_ = nullptr;
    uint64_t frame_ = 0;
    std::string recorded_;
    std::vector<std::function<void()>> afterFirstFrame_;
    FrameRecord shownRecord_, frameRecord_;
    FullScreen fullScreen_;
    bool redraw_ = true;
    uint64_t ranFrames_ = 0, drawnFrames_ = 0;
};

}  // namespace engine
