// A cascade of hits through the real main scene's effect pool: every frame for five
// seconds, 6 hit flashes, 6 pin sparks, 2 ball-debris bursts and 3 rope puffs are asked
// for (far more than a level makes). Measures the wall time of the frames (update,
// particles, animators; no rendering) and how many instances the pool had to add beyond
// the 30 made at start. Targets: effect-cascade-frame-p99-ms <= 1; effect-pool-growth
// stays what the cascade's overlap needs (it levels off: a second cascade adds none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "game/effects/EffectAbstract.h"
#include "game/effects/EffectManager.h"

using namespace engine;
using kegloop::EffectManager;
using kegloop::EffectType;

namespace {

size_t PoolSize(const EffectManager& pool) {
    size_t n = 0;
    for (auto& list : pool.effectList) n += list.size();
    return n;
}

void Ask(EffectManager& pool, EffectType type, int count) {
    for (int i = 0; i < count; ++i) {
        Vec3 at{Random::Range(-4.0f, 4.0f), Random::Range(-6.0f, 6.0f), 0};
        kegloop::EffectAbstract* e = pool.GetEffect(type);
        if (!e) continue;
        if (type == EffectType::Impact2 && i % 3 == 0) e->Active(at, Color::Hex(0x3d7bf0), 24);
        else e->Active(at);
    }
}

// One cascade of `frames` frames; returns the frame times in milliseconds.
std::vector<double> Cascade(Scene& scene, EffectManager& pool, int frames) {
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        Ask(pool, EffectType::Impact, 6);
        Ask(pool, EffectType::Impact2, 8);
        Ask(pool, EffectType::Rope, 3);
        scene.Frame(1.0 / 60.0);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    scene.RunFrames(150);  // everything plays out
    return ms;
}

struct Result {
    double p99 = 0, max = 0;
    size_t start = 0, afterFirst = 0, afterSecond = 0;
};

Result Run() {
    kegloop::RegisterEveryComponent();
    Result r;
    Scene scene;
    scene.MakeCurrent();
    Random::Seed(3);
    kegloop::GameStartOptions start{.headless = true, .memoryPrefs = true};
    if (!kegloop::LoadGame(scene, start)) return r;
    scene.RunFrames(1);
    EffectManager* pool = EffectManager::Instance;
    if (!pool) return r;
    r.start = PoolSize(*pool);
    Cascade(scene, *pool, 300);
    r.afterFirst = PoolSize(*pool);
    std::vector<double> ms = Cascade(scene, *pool, 300);  // the warm pool: what play sees
    r.afterSecond = PoolSize(*pool);
    std::sort(ms.begin(), ms.end());
    r.p99 = ms[std::min(ms.size() - 1, size_t(0.99 * double(ms.size())))];
    r.max = ms.back();
    Prefs::CloseMain();
    return r;
}

void BM_HitCascade(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Run());
}
BENCHMARK(BM_HitCascade)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    Log::SetStderrLevel(LogLevel::Error);
    const bool runCases = argc > 1;  // Initialize strips the benchmark flags it knows
    benchmark::Initialize(&argc, argv);
    if (runCases) benchmark::RunSpecifiedBenchmarks();
    Result r = Run();
    std::printf("effect-pool-start-instances: %zu\n", r.start);
    std::printf("effect-pool-growth-first-cascade: %zu\n", r.afterFirst - r.start);
    std::printf("effect-pool-growth-second-cascade: %zu\n", r.afterSecond - r.afterFirst);
    std::printf("effect-cascade-frame-p99-ms: %.3f\n", r.p99);
    std::printf("effect-cascade-frame-max-ms: %.3f\n", r.max);
    return 0;
}
