// The home screen of the real main scene, headless.
//  - home-first-interactive-ms: from process start to the end of the first frame in which
//    the home screen's play button takes a press (visible, on top, interactive). Measured
//    in fresh child processes (cold caches, as a player's start is), the median of five.
//    Target: <= 100.
//  - ui-home-frame-ms: one frame (update and draw) with the home screen up, software
//    renderer at 540x960. Target: <= 3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/Controller.h"
#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "app/UiAutomation.h"
#include "support/GameScreens.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"

using namespace engine;
using namespace kegloop;

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point gProcessStart = Clock::now();

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// One cold start: the frames of a headless run until the play button takes a press.
int ChildFirstInteractive() {
    RegisterEveryComponent();
    Log::SetStderrLevel(LogLevel::Error);
    Input::Reset();
    Input::SetScreenSize({540, 960});
    double ms = -1;
    {
        Scene scene;
        scene.MakeCurrent();
        if (!StartGame(scene, {.headless = true, .memoryPrefs = true})) return 1;
        TapTarget play{.target = "ButtonPlayNow", .text = "ButtonPlayNow"};
        for (int f = 0; f < 600 && ms < 0; ++f) {
            Input::BeginFrame();
            scene.Frame(1.0 / 60);
            if (FindTapTarget(scene, play)) ms = MsSince(gProcessStart);
        }
        Prefs::CloseMain();
    }
    TextEngine::Shutdown();
    std::printf("%.3f\n", ms);
    return ms < 0 ? 1 : 0;
}

double FirstInteractiveMs(const char* self) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        std::string cmd = std::string("'") + self + "' --first-interactive-child";
        std::FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        double ms = -1;
        if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
        if (pclose(p) != 0 || ms < 0) return -1;
        runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

struct Home : bench::GameScreens {
    bool ok = false;
    Home() : GameScreens("") {
        ok = started && Controller::Instance && Controller::Instance->current == screen::home;
        for (int f = 0; f < 60 && ok; ++f) Frame();  // art and glyphs made once, the title in
    }
};

void BM_HomeFrame(benchmark::State& state) {
    Home h;
    for (auto _ : state) h.Frame();
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--first-interactive-child") == 0) return ChildFirstInteractive();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double frame = -1;
    {
        Home h;
        if (h.ok) frame = h.MsPerFrame(240);
    }
    TextEngine::Shutdown();
    std::printf("home-first-interactive-ms: %.1f\n", FirstInteractiveMs(argv[0]));
    std::printf("ui-home-frame-ms: %.3f\n", frame);
    benchmark::Shutdown();
    return 0;
}
