// The real main scene for the screen benchmarks: started headless with the save in memory
// and drawn by the software renderer at 540x960, one frame at a time.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace bench {

struct GameScreens {
    engine::Scene scene;
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::Headless(540, 960);
    bool started = false;

    /// `level` as on the command line ("normal:1"), or empty for the home screen.
    explicit GameScreens(const std::string& level) {
        kegloop::RegisterEveryComponent();
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        started = kegloop::StartGame(scene, {.level = level, .headless = true, .memoryPrefs = true});
    }
    ~GameScreens() {
        engine::Prefs::CloseMain();
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }
    void Frame() {
        engine::Input::BeginFrame();
        scene.Frame(1.0 / 60);
        scene.System<engine::RenderSystem>().Render(*device);
    }
    double MsPerFrame(int frames) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) Frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
    }
};

}  // namespace bench
