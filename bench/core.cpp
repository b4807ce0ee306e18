// One frame of 1,000 nodes carrying 2,000 components with trivial Update bodies and 500
// running routines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

class Ticker : public Component {
    ENGINE_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    Routine Loop() {
        for (;;) {
            co_await Wait::Seconds(0.05f);
            ++ticks;
        }
    }
};

// 1,000 nodes with two tickers each, 500 of them running a routine, warmed up.
void Populate(Scene& scene) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) {
        Node* n = scene.CreateNode("n");
        tickers.push_back(n->AddComponent<Ticker>());
        tickers.push_back(n->AddComponent<Ticker>());
    }
    for (int i = 0; i < 500; ++i) tickers[size_t(i)]->StartCoroutine(tickers[size_t(i)]->Loop());
    scene.RunFrames(10);
}

void BM_CoreFrame(benchmark::State& state) {
    Scene scene;
    Populate(scene);
    for (auto _ : state) scene.Frame(1.0 / 60.0);
    state.counters["frame_ms"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const bool runCases = argc > 1;  // Initialize strips the benchmark flags it knows
    benchmark::Initialize(&argc, argv);
    // A fixed measurement for the `name: value` line.
    Scene scene;
    Populate(scene);
    const int frames = 2000;
    auto t0 = std::chrono::steady_clock::now();
    scene.RunFrames(frames);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
    std::printf("core-frame-ms: %.4f\n", ms);
    if (runCases) benchmark::RunSpecifiedBenchmarks();
    return 0;
}
