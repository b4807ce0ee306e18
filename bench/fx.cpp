// Effects update: 2,000 live particles (four looping world-space systems with gravity) and
// 20 animators playing a looping clip keyed on position, rotation, scale and colour with an
// event per lap. Measures a whole scene frame, where particles and animators advance.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Builds one scene of particle emitters and animated sprites, lets it settle, then times frames of
// it. The same scene keeps running through the fifteen timed runs, so each starts where the last
// one ended and the load has to hold steady. The particle count is therefore read between runs,
// and its lowest value is printed beside the median time. The registered case builds a scene of
// its own.
constexpr int kSystems = 4;
constexpr int kAnimators = 20;

// Receives the clip's event on each animated node. The name added to the method table has to match
// the clip's "fn" string. The table is built once and starts from the base class's table, so
// inherited methods stay listed.
class LapCounter : public Component {
    ENGINE_COMPONENT(LapCounter)
public:
    int laps = 0;
    void Lap() { ++laps; }
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable(Component::Methods()).Add("Lap", &LapCounter::Lap);
        return &t;
    }
};

std::shared_ptr<const AnimatorController> Controller() {
    return AnimatorController::FromJson(nlohmann::json::parse(R"({"states": {"Idle": {"clip": {
        "length": 1.5, "loop": true,
        "tracks": [
          {"property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.75, "v": [1, 0.5], "ease": "inOutQuad"}, {"t": 1.5, "v": [0, 0], "ease": "inOutQuad"}]},
          {"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1.5, "v": 360}]},
          {"property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 0.3, "v": 1.2, "ease": "outBack"}, {"t": 1.5, "v": 1}]},
          {"property": "color", "keys": [{"t": 0, "v": "#ffffff"}, {"t": 0.75, "v": "#ff880080"}, {"t": 1.5, "v": "#ffffff"}]}
        ],
        "events": [{"t": 0.5, "fn": "Lap"}]}}}})"),
                                      "bench", "bench");
}

struct FxScene {
    Scene scene;
    std::vector<ParticleSystem*> systems;
    FxScene() {
        for (int i = 0; i < kSystems; ++i) {
            Node* n = scene.CreateNode("fx");
            // Kept inactive while the fields are set, so the system starts with these settings and
            // not with its defaults.
            n->SetActive(false);
            n->SetPosition({float(i) - 1.5f, -2, 0});
            auto* ps = n->AddComponent<ParticleSystem>();
            ps->looping = true;
            ps->simulationSpace = ParticleSpace::World;
            // Rate times lifetime sets the live count: 250 x 2.05 s on average is about 512 per
            // system, or 2,050 for the four. The longest lifetime gives at most about 525, below
            // the cap of 600, so the cap doesn't hold emission back.
            ps->rateOverTime = 250;
            ps->startLifetime = {2.0f, 2.1f};
            ps->startSpeed = {2, 5};
            ps->startSize = {0.05f, 0.15f};
            ps->startRotation = {0, 360};
            ps->angularVelocity = {-90, 90};
            ps->gravityModifier = 0.3f;
            ps->drag = 0.1f;
            ps->endSizeFactor = 0.2f;
            ps->maxParticles = 600;
            n->SetActive(true);
            systems.push_back(ps);
        }
        // Parsed once and shared by all the animators, so the JSON work is done a single time.
        auto ctrl = Controller();
        for (int i = 0; i < kAnimators; ++i) {
            Node* n = scene.CreateNode("anim");
            n->AddComponent<SpriteRenderer>();
            n->AddComponent<LapCounter>();
            n->AddComponent<Animator>()->SetController(ctrl);
        }
        scene.RunFrames(180);  // three seconds: emission and deaths are in balance
    }
    int Particles() const {
        int n = 0;
        for (auto* s : systems) n += s->particleCount();
        return n;
    }
};

double FrameMs(FxScene& fx, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    fx.scene.RunFrames(frames);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_FxFrame(benchmark::State& state) {
    FxScene fx;
    for (auto _ : state) fx.scene.Frame(1.0 / 60);
    state.counters["particles"] = fx.Particles();
}
BENCHMARK(BM_FxFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FxScene fx;
    std::vector<double> runs;
    int minParticles = fx.Particles();
    for (int i = 0; i < 15; ++i) {
        runs.push_back(FrameMs(fx, 60));
        // The lowest count is kept because a time is only comparable if the particles were there:
        // a drop in emission would otherwise look like a faster update.
        minParticles = std::min(minParticles, fx.Particles());
    }
    std::sort(runs.begin(), runs.end());
    std::printf("fx-particles: %d\n", minParticles);
    std::printf("fx-animators: %d\n", kAnimators);
    // With fifteen sorted runs this is index 7, the middle one, so a few slow runs don't move it.
    std::printf("fx-update-ms: %.3f\n", runs[runs.size() / 2]);
    if (argc > 1) benchmark::RunSpecifiedBenchmarks();
    return 0;
}
