// Starting an attempt in the real main scene, for every level present: the app controller's
// ActiveGame (clean the last attempt, clone the level's template, count, activate) measured
// in wall time, and the frame after it (where the clone's components start and its bodies
// are made). Each level is started five times, as retries do. Target: an attempt starts
// within one frame's budget, level-setup-p99-ms <= 4.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Controller.h"
#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/LevelFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "game/types/GameMode.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "game/levels/GameController.h"

using namespace kegloop;
using Clock = std::chrono::steady_clock;

namespace {

struct Sample {
    std::string level;
    double setupMs = 0;   // ActiveGame
    double firstMs = 0;   // the frame after it
};

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::vector<Sample> StartEveryLevel(int repeats) {
    std::vector<Sample> out;
    engine::Scene scene;
    scene.MakeCurrent();
    if (!LoadGame(scene, {.headless = true, .memoryPrefs = true})) return out;
    scene.RunFrames(1);
    for (int m = 0; m < Controller::TOTAL_MODE; ++m) {
        for (const engine::LevelFile& f : engine::FindLevelFiles(engine::DefaultContentDir(), kegloop::kLevelModes[m])) {
            if (f.number > Controller::GetTotalLevel(GameMode(m))) continue;
            for (int r = 0; r < repeats; ++r) {
                Sample s;
                s.level = std::string(kegloop::kLevelModes[m]) + " " + std::to_string(f.number);
                auto t0 = Clock::now();
                bool ok = Controller::Instance->ActiveGame(CatalogLevel(LevelData(f.number, GameMode(m))));
                s.setupMs = MsSince(t0);
                auto t1 = Clock::now();
                scene.Frame(1.0 / 60.0);
                s.firstMs = MsSince(t1);
                if (ok) out.push_back(s);
                scene.RunFrames(2);
            }
        }
    }
    engine::Prefs::CloseMain();
    return out;
}

void BM_StartEveryLevel(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(StartEveryLevel(1));
}
BENCHMARK(BM_StartEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    RegisterEveryComponent();
    const bool runCases = argc > 1;  // Initialize strips the benchmark flags it knows
    benchmark::Initialize(&argc, argv);
    if (runCases) benchmark::RunSpecifiedBenchmarks();
    std::vector<Sample> all = StartEveryLevel(5);
    std::vector<double> setup, first;
    const Sample* heaviest = nullptr;
    for (const Sample& s : all) {
        setup.push_back(s.setupMs);
        first.push_back(s.firstMs);
        if (!heaviest || s.setupMs + s.firstMs > heaviest->setupMs + heaviest->firstMs) heaviest = &s;
    }
    std::printf("level-setup-attempts: %zu\n", all.size());
    if (!heaviest) return 0;
    std::printf("level-setup-p99-ms: %.3f\n", Percentile(setup, 0.99));
    std::printf("level-setup-first-frame-p99-ms: %.3f\n", Percentile(first, 0.99));
    std::printf("level-setup-heaviest: %s\n", heaviest->level.c_str());
    return 0;
}
