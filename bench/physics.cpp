// The physics layer against raw Box2D on one scene: 200 dynamic boxes and circles falling
// onto static ground and 10 hinged chains of 12 segments, stepped 600 times (12 s of game
// time). Both sides get the same shapes, densities, frictions and anchors; the layer adds
// node sync, contact recording and message delivery. Prints the ratio of their times and
// the layer's mean step time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"

using namespace engine;

namespace {

// Builds the same scene twice, once through the engine's nodes and components and once with direct
// Box2D calls, and compares the time their steps take. The constants and placement functions are
// shared, so both sides start from the same positions and sizes. Each side offers a Step method,
// which lets the timing templates run either one. The main program alternates the two, keeps the
// fastest episode of each and divides them.
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;
constexpr int kColumns = 20, kRows = 10;  // 200 bodies, every other one a circle
constexpr int kChains = 10, kLinks = 12;
constexpr float kBox = 0.5f, kRadius = 0.25f, kFriction = 0.4f;
constexpr float kLinkW = 0.1f, kLinkH = 0.5f;

Vec2 BodyAt(int i) { return {-7.6f + 0.8f * float(i % kColumns), 1.0f + 0.8f * float(i / kColumns)}; }
Vec2 ChainTop(int c) { return {-9.0f + 2.0f * float(c), 16.0f}; }
// Gives a link's centre, half a link below its top: chain 0 has link 0 at y 15.75 and link 11 at
// 10.25. The chain ends at y 10, clear of the highest bodies, whose tops are at 8.45.
Vec2 LinkAt(int c, int k) { return ChainTop(c) + Vec2{0, -kLinkH * (float(k) + 0.5f)}; }

struct Layered {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    PhysicsWorld2D* world = nullptr;
    Layered() {
        Scene& s = *scene;
        Node* level = s.CreateNode("Level");
        Node* statics = s.CreateNode("Static", level);
        Node* dynamics = s.CreateNode("Dynamic", level);
        Node* ground = s.CreateNode("Ground", statics);
        // The box is 1 high, so a centre at -0.5 puts the ground's surface at y 0.
        ground->SetLocalPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
        for (int i = 0; i < kColumns * kRows; ++i) {
            Node* n = s.CreateNode("Body", dynamics);
            n->SetLocalPosition({BodyAt(i).x, BodyAt(i).y, 0});
            n->AddComponent<RigidBody2D>()->SetUseAutoMass(true);
            if (i % 2) n->AddComponent<CircleCollider2D>()->SetRadius(kRadius);
            else n->AddComponent<BoxCollider2D>()->SetSize({kBox, kBox});
        }
        for (int c = 0; c < kChains; ++c) {
            Node* rope = s.CreateNode("Rope", dynamics);
            RigidBody2D* previous = nullptr;
            for (int k = 0; k < kLinks; ++k) {
                Node* n = s.CreateNode("Segment", rope);
                n->SetLocalPosition({LinkAt(c, k).x, LinkAt(c, k).y, 0});
                auto* rb = n->AddComponent<RigidBody2D>();
                rb->SetUseAutoMass(true);
                n->AddComponent<BoxCollider2D>()->SetSize({kLinkW, kLinkH});
                auto* hinge = n->AddComponent<HingeJoint2D>();
                hinge->SetAnchor({0, kLinkH * 0.5f});
                // The first link of a chain gets no connected body, so its hinge is held by the
                // world; Raw uses its anchor body for this.
                if (previous) hinge->SetConnectedBody(previous);
                previous = rb;
            }
        }
        world = &s.System<PhysicsWorld2D>();
    }
    // Steps the physics world directly, not through a scene frame, so component updates and other
    // systems stay out of the comparison.
    void Step() { world->FixedStep(kDt); }
};

struct Raw {
    b2World world{b2Vec2(0, -9.81f)};
    Raw() {
        b2BodyDef gd;
        gd.position.Set(0, -0.5f);
        b2Body* ground = world.CreateBody(&gd);
        AddBox(ground, 40, 1);
        for (int i = 0; i < kColumns * kRows; ++i) {
            b2BodyDef d;
            d.type = b2_dynamicBody;
            d.position.Set(BodyAt(i).x, BodyAt(i).y);
            // Layered sets no damping, friction or density, so the values given here must equal
            // the layer's own defaults. If one of those changes, change it here too, or the ratio
            // compares two different simulations.
            d.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&d);
            if (i % 2) {
                b2CircleShape circle;
                circle.m_radius = kRadius;
                b2FixtureDef f;
                f.shape = &circle;
                f.density = 1;
                f.friction = kFriction;
                b->CreateFixture(&f);
            } else {
                AddBox(b, kBox, kBox);
            }
        }
        b2Body* anchor = world.CreateBody(&gd);  // the layer hinges world-held joints to a ground body
        // The ground's definition is reused for its static type, but it also carries the position
        // (0, -0.5). Moving the body to the origin makes its local points equal world points.
        anchor->SetTransform(b2Vec2_zero, 0);
        for (int c = 0; c < kChains; ++c) {
            b2Body* previous = anchor;
            for (int k = 0; k < kLinks; ++k) {
                b2BodyDef d;
                d.type = b2_dynamicBody;
                d.position.Set(LinkAt(c, k).x, LinkAt(c, k).y);
                d.angularDamping = 0.05f;
                b2Body* b = world.CreateBody(&d);
                AddBox(b, kLinkW, kLinkH);
                b2RevoluteJointDef j;
                b2Vec2 top(LinkAt(c, k).x, LinkAt(c, k).y + kLinkH * 0.5f);
                j.bodyA = previous;
                j.bodyB = b;
                // Both anchors come from one world point, the link's top. For a later link that is
                // the previous link's bottom, (0, -0.25) in its own space; for the first link of
                // chain 0 it is (-9, 16) on the anchor body.
                j.localAnchorA = previous->GetLocalPoint(top);
                j.localAnchorB = b->GetLocalPoint(top);
                j.referenceAngle = 0;
                j.maxMotorTorque = 10000;
                world.CreateJoint(&j);
                previous = b;
            }
        }
    }
    static void AddBox(b2Body* b, float w, float h) {
        b2Vec2 corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        b2PolygonShape box;
        box.Set(corners, 4);
        b2FixtureDef f;
        f.shape = &box;
        f.density = 1;
        f.friction = kFriction;
        // Box2D clones the shape here, so the local polygon may go out of scope afterwards.
        b->CreateFixture(&f);
    }
    void Step() { world.Step(kDt, 8, 3); }
};

// Builds a new world for each episode, so the fall always begins from the same state. Construction
// comes before the clock and destruction after the result is taken.
template <typename World> double EpisodeSeconds() {
    World w;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) w.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <typename World> void BM_Episode(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w->Step();
        state.PauseTiming();
        // Destroyed by hand while timing is paused; left to the end of the loop body, teardown
        // would be counted.
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_Episode, Layered)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_Episode, Raw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Interleaved rounds, best of each side: the ratio should not depend on what else the
    // machine did during one of them.
    double ours = 1e9, raw = 1e9;
    for (int round = 0; round < 7; ++round) {
        raw = std::min(raw, EpisodeSeconds<Raw>());
        ours = std::min(ours, EpisodeSeconds<Layered>());
    }
    std::printf("physics-overhead-ratio: %.3f\n", ours / raw);
    // Seconds per episode over 600 steps, in microseconds: 0.06 s is 100 us per step.
    std::printf("physics-step-us: %.1f\n", ours / kSteps * 1e6);
    std::printf("physics-raw-step-us: %.1f\n", raw / kSteps * 1e6);
    benchmark::Shutdown();
    return 0;
}
