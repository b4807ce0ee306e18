// Drawing with the software renderer at 540x960: 300 sprites, 50 lines and 40 text labels
// (a busy level with its HUD; a quarter of the sprites knocked over, a tenth of those still
// turning). Also the start-up time to the first presented frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextRenderer.h"
#include "support/DemoScene.h"

using namespace engine;

namespace {

// The fixed seed makes the scene the same on every run. All positions come from one random
// sequence, so adding, removing or reordering a draw changes everything placed after it, and
// timings are then no longer comparable with earlier ones.
void BuildBusyScene(Scene& scene) {
    Random::Seed(7);
    Node* cam = scene.CreateNode("cam");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    const char* art[] = {"art/engine/ball.svg", "art/engine/pin.svg", "art/engine/block.svg", "art/engine/dot.svg"};
    for (int i = 0; i < 300; ++i) {
        Node* n = scene.CreateNode("sprite");
        n->SetLocalPosition({Random::Range(-2.6f, 2.6f), Random::Range(-4.6f, 4.6f), 0});
        // The art below is picked by the same i % 4, so the 75 turned sprites are those using the
        // first entry of art. Only they draw this extra random number.
        if (i % 4 == 0) n->SetLocalRotation(Random::Range(0.0f, 360.0f));  // a quarter knocked over
        float s = Random::Range(0.3f, 0.7f);
        n->SetLocalScale({s, s, 1});
        auto* r = n->AddComponent<SpriteRenderer>();
        r->sprite.SetPath(art[i % 4]);
        // Cycles of 4 for art and 5 for order share no factor, so each picture appears in each of
        // the five layers.
        r->sortingOrder = i % 5;
    }
    for (int i = 0; i < 50; ++i) {
        auto* l = scene.CreateNode("rope")->AddComponent<LineRenderer>();
        Vec2 p{Random::Range(-2.5f, 2.5f), Random::Range(0.0f, 4.5f)};
        // Eight points, each 0.1 right of and 0.3 below the last, so a line spans 0.7 by 2.1
        // units.
        for (int k = 0; k < 8; ++k) l->positions.push_back({p.x + 0.1f * float(k), p.y - 0.3f * float(k), 0});
        l->SetWidth(0.06f);
        l->SetColor(Color::Hex(0xe9c46a));
    }
    for (int i = 0; i < 40; ++i) {
        Node* n = scene.CreateNode("label");
        n->SetLocalPosition({Random::Range(-2.0f, 2.0f), Random::Range(-4.5f, 4.5f), 0});
        auto* t = n->AddComponent<TextRenderer>();
        // Even labels carry a colour tag and odd ones are plain: i = 2 shows 50 coins, i = 3 shows
        // Level 4.
        t->text = i % 2 ? "Level " + std::to_string(i + 1) : "<color=#ffd166>" + std::to_string(i * 25) + "</color> coins";
        t->fontSize = 30;
    }
}

// A tenth of the knocked-over sprites keep turning every frame (pins still falling).
struct Busy {
    Scene scene;
    std::unique_ptr<RenderDevice> device = RenderDevice::Headless(540, 960);
    // Plain pointers to nodes that the scene owns; they hold only while those nodes stay in it.
    std::vector<Node*> spinning;
    Busy() {
        Input::SetScreenSize({540, 960});
        BuildBusyScene(scene);
        int i = 0;
        // The counter i advances only for sprites that are turned, because && stops at the first
        // false test. It therefore picks every tenth turned sprite, not every tenth child: 75
        // candidates give at most 8.
        for (auto& n : scene.root().children())
            if (n->GetComponent<SpriteRenderer>() && n->localRotation() != 0 && i++ % 10 == 0) spinning.push_back(n.get());
        for (int f = 0; f < 3; ++f) Frame();  // rasterize art and glyphs once
    }
    // Calls the render system directly and doesn't step the scene, so the figure is for drawing
    // plus these few rotations. The changing angles keep the spinning sprites from being drawn the
    // same way twice in a row.
    void Frame() {
        for (Node* n : spinning) n->SetLocalRotation(n->localRotation() + 7.0f);
        scene.System<RenderSystem>().Render(*device);
    }
};

void BM_RenderBusyScene(benchmark::State& state) {
    Busy busy;
    for (auto _ : state) busy.Frame();
}
BENCHMARK(BM_RenderBusyScene)->Unit(benchmark::kMillisecond);

// Tries a window first, then headless if that run fails or reports no time. Returns -1 when
// neither gives one.
double FirstFrameMs() {
    AppOptions o;
    o.frames = 1;
    // A window when the video driver allows one (the dummy driver does), else headless.
    o.headless = false;
    Log::SetStderrLevel(LogLevel::Error);
    double ms = -1;
    {
        // The block ends this Application before the fallback creates its own.
        Application app(o);
        if (app.Run([](Scene& s, Application&) { bench::BuildDemoScene(s); }) == 0) ms = app.firstFrameMs();
    }
    if (ms < 0) {
        o.headless = true;
        o.screenshot = "/tmp/kegloop-bench-first-frame.png";
        Application app(o);
        if (app.Run([](Scene& s, Application&) { bench::BuildDemoScene(s); }) == 0) ms = app.firstFrameMs();
        // The screenshot is only a by-product of the headless run, so it is deleted whether or not
        // the run succeeded.
        std::remove(o.screenshot.c_str());
    }
    Log::SetStderrLevel(LogLevel::Info);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double renderMs = 0;
    {
        // A new Busy has already drawn its three warm-up frames when the clock starts, so
        // first-time rasterizing is not in the mean.
        Busy busy;
        constexpr int kFrames = 200;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) busy.Frame();
        renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    }
    double first = FirstFrameMs();
    std::printf("render-ms: %.3f\n", renderMs);
    std::printf("first-frame-ms: %.1f\n", first);
    // Comes after the blocks and functions that own scenes have ended, so no text renderer of
    // theirs outlives the text engine.
    TextEngine::Shutdown();
    benchmark::Shutdown();
    return 0;
}
