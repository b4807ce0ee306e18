// The HUD and the win panel drawn over level 1 of the real main scene with the software
// renderer at 540x960: the cost of one frame (update and draw) with the HUD, without it,
// and with the win panel opening (stars coming in) and open. Target: the HUD adds under
// 1 ms and an open panel stays under 8 ms (half a 60 Hz frame) in software.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/Controller.h"
#include "support/GameScreens.h"
#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelMap.h"
#include "ui/WinGamePanel.h"

using namespace engine;
using namespace kegloop;

namespace {

struct Screens : bench::GameScreens {
    bool ok = false;
    Screens() : GameScreens("normal:1") {
        ok = started && GameUI::Instance;
        for (int f = 0; f < 30 && ok; ++f) Frame();  // past the freeze; art and glyphs made once
    }
};

void BM_FrameWithHud(benchmark::State& state) {
    Screens s;
    for (auto _ : state) s.Frame();
}
BENCHMARK(BM_FrameWithHud)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double withHud = -1, withoutHud = -1, win = -1, winSteady = -1;
    {
        Screens s;
        if (s.ok) {
            constexpr int kFrames = 120;
            withHud = s.MsPerFrame(kFrames);
            GameUI::Instance->Deactive();
            withoutHud = s.MsPerFrame(kFrames);
            GameUI::Instance->Show();
            GameController* gc = GameController::Instance;
            gc->OnFinished(gc->levelMap.Get(), 3, false);
            for (int f = 0; f < 125; ++f) s.Frame();  // the win timeline, then the panel opens
            win = s.MsPerFrame(60);                     // the stars coming in (art made per size once)
            winSteady = s.MsPerFrame(120);              // open, stars shining
        }
    }
    std::printf("ui-frame-with-hud-ms: %.3f\n", withHud);
    std::printf("ui-hud-added-ms: %.3f\n", withHud - withoutHud);
    std::printf("ui-win-panel-opening-frame-ms: %.3f\n", win);
    std::printf("ui-win-panel-frame-ms: %.3f\n", winSteady);
    TextEngine::Shutdown();
    benchmark::Shutdown();
    return 0;
}
