// Every level present, played headless with its solution as a player would (the swipe
// cutting ropes, balls falling into pins): the wall time of each frame's update and
// physics (Scene::Frame, rendering left out). Prints the 99th percentile of the heaviest
// level and which level that is. Target: level-frame-p99-ms <= 1. LEVEL_FRAME_LOG=1
// also shows the game's log and where each pin ended. (Whether a solution wins is
// `kegloop verify`'s question: it plays the real attempt, start freeze included.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/LevelFiles.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "game/objects/Pin.h"

using namespace engine;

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

// The level with the swipe and a camera like the main scene's; its solution drives the
// pointer. Returns false when the level does not load.
bool PlayLevel(ContentLoader& loader, const LevelFile& file, LevelTimes& out) {
    Scene scene;
    scene.MakeCurrent();
    scene.System<PhysicsWorld2D>();
    Input::Reset();
    Input::SetScreenSize({540, 960});
    Node* cam = scene.CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 8;
    loader.Load(scene, "prefabs/slice.json");
    LevelSolution solution;
    Node* level = loader.LoadLevel(scene, file, nullptr, &solution);
    if (!level) return false;
    level->SetActive(true);
    if (Node* dynamic = level->FindChild("Dynamic")) dynamic->SetActive(true);

    auto screen = [&](Vec2 w) { return camera->WorldToScreenPoint(Vec3(w, 0)).xy(); };
    InputScript script;
    for (const auto& s : solution.swipes) script.Swipe(uint64_t(s.frame), screen(s.from), screen(s.to), s.frames);
    for (const auto& t : solution.taps) script.Tap(uint64_t(t.frame), screen(t.at));

    out.name = file.mode + ":" + std::to_string(file.number);
    out.ms.reserve(size_t(solution.frames));
    for (int f = 0; f < solution.frames; ++f) {
        Input::BeginFrame();
        script.ApplyFrame(uint64_t(f));
        auto t0 = std::chrono::steady_clock::now();
        scene.Frame(1.0 / 60.0);
        out.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::vector<kegloop::Pin*> pins;
    if (Node* statics = level->FindChild("Static")) statics->GetComponentsInChildren(pins, true);
    if (getenv("LEVEL_FRAME_LOG"))
        for (kegloop::Pin* p : pins)
            std::fprintf(stderr, "%s %s dead %d at %.2f %.2f rot %.1f\n", out.name.c_str(), p->node().name().c_str(),
                         int(p->isDead), p->node().position().x, p->node().position().y, p->node().rotation());
    return true;
}

std::vector<LevelTimes> PlayAll() {
    static bool registered = false;
    if (!registered) {
        RegisterEngineComponents(ComponentRegistry::Global());
        kegloop::RegisterGameComponents(ComponentRegistry::Global());
        registered = true;
    }
    ContentLoader loader;
    std::vector<LevelTimes> all;
    for (std::string_view mode : kLevelModes)
        for (const LevelFile& f : FindLevelFiles(DefaultContentDir(), mode)) {
            LevelTimes t;
            if (PlayLevel(loader, f, t)) all.push_back(std::move(t));
        }
    return all;
}

void BM_PlayEveryLevel(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PlayAll());
}
BENCHMARK(BM_PlayEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    Log::SetStderrLevel(getenv("LEVEL_FRAME_LOG") ? LogLevel::Info : LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (argc > 1) benchmark::RunSpecifiedBenchmarks();
    std::vector<LevelTimes> all = PlayAll();
    const LevelTimes* heaviest = nullptr;
    double worst = -1;
    size_t frames = 0;
    double total = 0;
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
    return 0;
}
