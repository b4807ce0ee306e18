// UI text with the software renderer at 540x960: a canvas of 40 labels (level titles, coin
// counts with a coloured run, help text wrapped on two lines). Text that does not change
// is what a HUD shows almost every frame; one label changes every frame (a timer). The
// figure includes clearing and presenting the target.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

constexpr int kLabels = 40;

struct UiScene {
    Scene scene;
    std::unique_ptr<RenderDevice> device = RenderDevice::Headless(540, 960);
    Label* timer = nullptr;
    int frame = 0;
    UiScene() {
        Input::SetScreenSize({540, 960});
        Node* canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < kLabels; ++i) {
            Node* n = scene.CreateNode("label", canvas);
            n->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {420, 120});
            n->SetLocalPosition({i % 2 ? 230.0f : -230.0f, -900 + 45 * float(i), 0});
            auto* l = n->AddComponent<Label>();
            l->fontSize = 40;
            if (i % 3 == 0) l->text = "Level " + std::to_string(i + 1);
            else if (i % 3 == 1) l->text = "<color=#ffd166>" + std::to_string(i * 25) + "</color> coins";
            else l->text = "Swipe across the rope to cut it";
            l->wordWrap = true;
            if (i == 0) timer = l;
        }
        for (int f = 0; f < 3; ++f) Frame();  // rasterize glyphs and art once
    }
    void Frame() {
        ++frame;
        timer->SetText("0:" + std::to_string(10 + frame % 50));
        scene.System<RenderSystem>().Render(*device);
    }
};

void BM_UiLabels(benchmark::State& state) {
    UiScene ui;
    for (auto _ : state) ui.Frame();
    state.counters["drawCalls"] = ui.scene.System<RenderSystem>().stats().drawCalls;
}
BENCHMARK(BM_UiLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    double ms = 0;
    int drawCalls = 0;
    {
        UiScene ui;
        constexpr int kFrames = 200;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) ui.Frame();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFrames;
        drawCalls = ui.scene.System<RenderSystem>().stats().drawCalls;
    }
    std::printf("ui-labels-ms: %.3f\n", ms);
    std::printf("ui-draw-calls: %d\n", drawCalls);
    if (argc > 1) benchmark::RunSpecifiedBenchmarks();
    TextEngine::Shutdown();
    benchmark::Shutdown();
    return 0;
}
