// Content loading: the main scene with every level file present (as start-up loads it),
// and one typical level template (a rope of 24 segments on a ball, six pins, ground and
// two blocks). Loads go under an inactive holder, so this is parse, build and reference
// resolution; the components' Awake is start-up's own cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/GameComponents.h"
#include "support/Median.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "game/types/GameMode.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Times two loads, each into a new scene with a new loader, so no nodes or problem lists carry
// over between runs. Both loads share one component registry, and their clocks cover only the
// loader call. The main program takes the file and problem counts from one initial load, then
// medians of repeated loads. The template is held as text here, so its shape doesn't change when
// the shipped levels do.
const char* kTypicalLevel = R"({
  // A ball on a rope over a rack of pins, with ground and blocks.
  "name": "Template",
  "children": [
    {"name": "Dynamic", "children": [
      {"builder": "Ball", "id": "ball", "look": "prefabs/ball.json", "position": [0, 1]},
      {"builder": "Rope", "name": "Rope", "layer": "Rope", "nodes": [[0, 7], [0, 1.5]], "belowHook": {"id": "ball"}},
      {"builder": "Polygon", "name": "Block", "tag": "Block", "body": "dynamic", "points": [[0, 0], [1, 0], [1, 1], [0, 1]], "position": [3, -3]},
      {"builder": "Polygon", "name": "Block 2", "tag": "Block", "body": "dynamic", "points": [[0, 0], [1, 0], [1, 1], [0, 1]], "position": [-3, -3]}
    ]},
    {"name": "Static", "children": [
      {"builder": "Polygon", "name": "Ground", "tag": "Ground", "points": [[-5, -6], [5, -6], [5, -5], [-5, -5]]},
      {"builder": "PinRack", "pin": "prefabs/pin.json", "rows": 3, "columns": 3, "pyramid": true, "position": [0, -4.4]}
    ]}
  ]
})";

// Filled once, on the first call, with the engine's components and then the game's. That call
// comes while a loader is being constructed, before the clock starts, so registration isn't
// counted as loading.
ComponentRegistry& Registry() {
    static ComponentRegistry r = [] {
        ComponentRegistry reg;
        RegisterEngineComponents(reg);
        kegloop::RegisterGameComponents(reg);
        return reg;
    }();
    return r;
}

struct MainLoad {
    double ms = 0;
    size_t files = 0;
    size_t problems = 0;
};

MainLoad LoadMainOnce() {
    Scene scene;
    Node* holder = scene.CreateNode("holder");
    holder->SetActive(false);
    ContentLoader loader(DefaultContentDir(), Registry());
    Log::Capture quiet;
    auto t0 = std::chrono::steady_clock::now();
    Node* main = loader.Load(scene, "scenes/main.json", holder);
    MainLoad r;
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The main scene counts as one file only if it loaded; the level files found for each mode are
    // added to it. With 40 level files the total is 41, or 40 when the main scene fails. The
    // search runs after the clock has stopped.
    r.files = main ? 1 : 0;
    for (auto mode : kegloop::kLevelModes) r.files += FindLevelFiles(DefaultContentDir(), mode).size();
    r.problems = loader.Problems().size();
    return r;
}

double LoadTypicalLevelOnce() {
    Scene scene;
    Node* holder = scene.CreateNode("holder");
    holder->SetActive(false);
    ContentLoader loader(DefaultContentDir(), Registry());
    auto t0 = std::chrono::steady_clock::now();
    Node* n = loader.LoadText(scene, kTypicalLevel, "typical.json", holder);
    // Taken before the scene goes out of scope, so tearing the nodes down isn't in the result.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!n) {
        for (auto& p : loader.Problems()) std::fprintf(stderr, "%s\n", p.Text().c_str());
        // A failed load gives -1, which is no time but still enters the median. If the template
        // fails in each run, content-level-ms prints -1.000 and the reasons are on stderr.
        return -1;
    }
    return ms;
}

void BM_LoadMainScene(benchmark::State& state) {
    // The library times the whole call here, with scene creation, the level file search and
    // teardown, so this case reads higher than content-load-ms.
    for (auto _ : state) benchmark::DoNotOptimize(LoadMainOnce().ms);
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

void BM_LoadTypicalLevel(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadTypicalLevelOnce());
}
BENCHMARK(BM_LoadTypicalLevel)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Only the counts of this load are printed. Its time is dropped, which keeps the first,
    // coldest load out of the median.
    MainLoad first = LoadMainOnce();
    double mainMs = bench::Median(15, [] { return LoadMainOnce().ms; });
    double levelMs = bench::Median(31, [] { return LoadTypicalLevelOnce(); });
    std::printf("content-files: %zu\n", first.files);
    std::printf("content-load-ms: %.3f\n", mainMs);
    std::printf("content-problems: %zu\n", first.problems);
    std::printf("content-level-ms: %.3f\n", levelMs);
    if (argc > 1) benchmark::RunSpecifiedBenchmarks();
    return 0;
}
