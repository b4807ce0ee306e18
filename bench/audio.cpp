// Audio: synthesizing every effect at start (the mastering passes included), and the
// master bus limiter's cost on the audio thread per stereo frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "support/Median.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"

using namespace engine;

namespace {

// Times two costs of the sound code and prints a median of five runs for each. PreloadMs loads
// both sound folders into the shared clip store; LimiterNsPerFrame pushes one stereo block through
// a limiter many times. The registered case times whole blocks instead of frames.
double PreloadMs() {
    // Emptied before the clock starts, so a run doesn't find the clips its predecessor left in the
    // shared store.
    AudioClips::Clear();
    auto t0 = std::chrono::steady_clock::now();
    AudioClips::Preload("sound/game");
    AudioClips::Preload("sound/ui");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double LimiterNsPerFrame() {
    std::vector<float> block(1024 * 2);
    for (size_t i = 0; i < block.size(); ++i) block[i] = 1.5f * std::sin(float(i) * 0.01f);
    Limiter l({.channels = 2});
    const int blocks = 2000;
    auto t0 = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b) l.Process(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
    // Divides by 2000 x 1024 = 2,048,000 stereo frames, not samples: 20.48 ms in total gives 10 ns
    // per frame.
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / (blocks * 1024.0);
}

void BM_Limiter(benchmark::State& state) {
    std::vector<float> block(1024 * 2, 0.5f);
    Limiter l({.channels = 2});
    for (auto _ : state) l.Process(block.data(), 1024);
}
BENCHMARK(BM_Limiter);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("sound-preload-ms: %.1f\n", bench::Median(5, PreloadMs));
    std::printf("limiter-ns-per-frame: %.1f\n", bench::Median(5, LimiterNsPerFrame));
    if (argc > 1) benchmark::RunSpecifiedBenchmarks();
    return 0;
}
