// Every level present, played headless through the real attempt (the main scene, the
// level controller, its map's clone and start freeze, the swipe cutting by the level's
// solution): the wall time of each frame's update and physics (Scene::Frame; rendering
// is left out). Prints the 99th percentile of the heaviest level and which level that
// is. Target: level-frame-p99-ms <= 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/Controller.h"
#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/LevelFiles.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/types/GameMode.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "game/levels/GameController.h"
#include "ui/GameOverPanel.h"
#include "ui/WinGamePanel.h"

using namespace engine;

// Heap allocations made while a counted frame runs (after a level's first half second, so
// set-up is left out). Events (a cut, an effect, a routine) may allocate; idle play should not.
namespace {
bool gCounting = false;
long gAllocations = 0;
long gCountedFrames = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct LevelTimes {
    std::string name;
    std::vector<double> ms;   // one per frame
    double Percentile(double p) const {
        if (ms.empty()) return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, size_t(p * double(s.size())))];
    }
};

Vec2 ToScreen(Vec2 world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(Vec3(world, 0)).xy() : world;
}

// One attempt with the level's solution, from its set-up for the solution's frames.
void PlayLevel(Scene& scene, const LevelFile& file, int mode, LevelTimes& out) {
    Json json;
    ContentProblem problem;
    ContentProblems problems;
    LevelSolution solution;
    std::string dir = DefaultContentDir();
    if (ReadJsonFile(dir + "/" + file.path, "content/" + file.path, json, problem))
        if (auto s = json.find("solution"); s != json.end())
            ParseSolution(*s, "content/" + file.path, "/solution", solution, problems);
    InputScript script;
    for (auto& sw : solution.swipes) script.Swipe(uint64_t(sw.frame), ToScreen(sw.from), ToScreen(sw.to), sw.frames);
    for (auto& t : solution.taps) script.Tap(uint64_t(t.frame), ToScreen(t.at));

    out.name = file.mode + ":" + std::to_string(file.number);
    Input::Reset();
    kegloop::LevelData level(file.number, kegloop::GameMode(mode));
    if (!kegloop::Controller::Instance || !kegloop::Controller::Instance->ActiveGame(kegloop::CatalogLevel(level))) return;
    out.ms.reserve(size_t(solution.frames));
    for (int f = 0; f < solution.frames; ++f) {
        Input::BeginFrame();
        script.ApplyFrame(uint64_t(f));
        auto t0 = std::chrono::steady_clock::now();
        gCounting = f >= 30;
        gCountedFrames += gCounting;
        scene.Frame(1.0 / 60.0);
        gCounting = false;
        out.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Leave for the next level, as the level menu would.
    if (kegloop::GameController::Instance) kegloop::GameController::Instance->StopCorou();
    kegloop::Controller::Instance->GameToLevel();
    if (kegloop::WinGamePanel::Instance) kegloop::WinGamePanel::Instance->Deactive();
    if (kegloop::GameOverPanel::Instance) kegloop::GameOverPanel::Instance->Deactive();
    Input::Reset();
    scene.RunFrames(2);
}

std::vector<LevelTimes> PlayAll() {
    kegloop::RegisterEveryComponent();
    std::vector<LevelTimes> all;
    Scene scene;
    scene.MakeCurrent();
    kegloop::GameStartOptions start{.headless = true, .memoryPrefs = true};
    if (!kegloop::LoadGame(scene, start)) return all;
    scene.RunFrames(1);
    for (int m = 0; m < int(std::size(kegloop::kLevelModes)); ++m)
        for (const LevelFile& f : FindLevelFiles(DefaultContentDir(), kegloop::kLevelModes[m])) {
            LevelTimes t;
            PlayLevel(scene, f, m, t);
            if (!t.ms.empty()) all.push_back(std::move(t));
        }
    Prefs::CloseMain();
    return all;
}

void BM_PlayEveryLevel(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PlayAll());
}
BENCHMARK(BM_PlayEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    Log::SetStderrLevel(LogLevel::Error);
    const bool runCases = argc > 1;  // Initialize strips the benchmark flags it knows
    benchmark::Initialize(&argc, argv);
    if (runCases) benchmark::RunSpecifiedBenchmarks();
    std::vector<LevelTimes> all = PlayAll();
    const LevelTimes* heaviest = nullptr;
    double worst = -1, total = 0;
    size_t frames = 0;
    for (const LevelTimes& t : all) {
        double p = t.Percentile(0.99);
        if (p > worst) {
            worst = p;
            heaviest = &t;
        }
        frames += t.ms.size();
        for (double m : t.ms) total += m;
    }
    std::printf("level-frame-levels: %zu\n", all.size());
    if (!heaviest) return 0;
    std::printf("level-frame-p99-ms: %.3f\n", worst);
    std::printf("level-frame-heaviest: %s\n", heaviest->name.c_str());
    std::printf("level-frame-max-ms: %.3f\n", *std::max_element(heaviest->ms.begin(), heaviest->ms.end()));
    std::printf("level-frame-mean-ms: %.3f\n", frames ? total / double(frames) : 0.0);
    std::printf("level-frame-allocations-per-frame: %.2f\n",
                gCountedFrames ? double(gAllocations) / double(gCountedFrames) : 0.0);
    return 0;
}
