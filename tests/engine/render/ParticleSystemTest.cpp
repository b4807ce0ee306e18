// Particle systems: emission by bursts and rate, the playing/stopped life cycle, child
// systems, simulation spaces, caller buffers, collisions that push bodies and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// A one-shot effect: one burst at the start, short-lived particles.
ParticleSystem* Burst(Scene& scene, int count, float lifetime = 0.5f, Node* parent = nullptr) {
    Node* n = scene.CreateNode("fx", parent);
    n->SetActive(false);  // configured before it wakes, as the content loader does
    auto* ps = n->AddComponent<ParticleSystem>();
    // Waking the node must not start the effect: the tests set more fields after this helper
    // returns and then call Play themselves.
    ps->playOnAwake = false;
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    ps->bursts = {{.time = 0, .count = count}};
    // Equal ends of the range give every particle the same lifetime, so the whole burst dies
    // together.
    ps->startLifetime = {lifetime, lifetime};
    n->SetActive(true);
    return ps;
}

}  // namespace

TEST(ParticleSystemTest, BurstPlaysOutAndReportsStoppedWhenItsLastParticleDies) {
    Scene scene;
    ParticleSystem* ps = Burst(scene, 12, 0.5f);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    scene.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    scene.RunFrames(12);  // the 0.1 s emission is over, the particles live on
    // 13 frames at 60 per second are about 0.22 s, past the 0.1 s of emission but short of the 0.5
    // s lifetime. isEmitting follows the emission alone, while isPlaying also holds as long as
    // particles live.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());
    scene.RunFrames(18);  // 0.5 s after their birth
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();  // a stopped system starts over
    scene.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST(ParticleSystemTest, BurstCountSetAtRunTimeEmitsThatMany) {
    Scene scene;
    ParticleSystem* ps = Burst(scene, 5, 2);
    for (int count : {14, 24, 0, 1}) {
        // Stopping with a clear, children included, removes the earlier particles. They live 2 s
        // and would otherwise be added to the next count. It also makes Play start over, so the
        // burst at time 0 fires again.
        ps->Stop(true, true);
        ps->SetBurstCount(0, count);
        ps->Play();
        scene.RunFrames(1);
        EXPECT_EQ(ps->particleCount(), count);
    }
    ps->maxParticles = 3;  // the cap wins
    ps->Stop(true, true);
    ps->SetBurstCount(0, 10);
    ps->Play();
    scene.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 3);
    // So it does over rates set far out of range (the count never overflows).
    struct Rate {
        // Huge and infinite rates fill the system up to maxParticles, still 3 from above. NaN and
        // negative rates emit nothing.
        float rate;
        int count;
    } rates[] = {{1e30f, 3}, {std::numeric_limits<float>::infinity(), 3}, {std::nanf(""), 0}, {-50, 0}};
    for (const Rate& r : rates) {
        ps->Stop(true, true);
        // An empty burst leaves the rate as the only source of particles.
        ps->SetBurstCount(0, 0);
        ps->rateOverTime = r.rate;
        ps->Play();
        scene.RunFrames(2);
        EXPECT_EQ(ps->particleCount(), r.count) << r.rate;
    }
}

TEST(ParticleSystemTest, RateRepeatingBurstsAndLoopingCyclesEmitOnSchedule) {
    Scene scene;
    struct Case {
        float rate;
        ParticleBurst burst;
        bool looping;
        int frames;
        int emitted;
    } cases[] = {
        {10, {.count = 0}, false, 60, 10},                                    // 10 per second for 1 s
        {0, {.time = 0.2f, .count = 3, .cycles = 4, .interval = 0.1f}, false, 60, 12},
        {0, {.time = 0.5f, .count = 2}, false, 25, 0},                       // not due yet
        {0, {.time = 0, .count = 5}, true, 150, 15},                         // cycles at 0, 1 and 2 s
        {20, {.count = 0}, true, 120, 40},
    };
    for (const Case& c : cases) {
        Node* n = scene.CreateNode("fx");
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->duration = 1;
        ps->looping = c.looping;
        ps->rateOverTime = c.rate;
        ps->bursts = {c.burst};
        // Nothing dies within the run, so the live count equals the number emitted.
        ps->startLifetime = {100, 100};
        ps->Play();
        scene.RunFrames(c.frames);
        // One particle of slack allows for rounding at frame boundaries. It still catches a burst
        // that fires early: 25 frames are 0.42 s, and the burst of 2 due at 0.5 s would miss the
        // expected 0 by 2.
        EXPECT_NEAR(ps->particleCount(), c.emitted, 1) << "rate " << c.rate << " frames " << c.frames;
        Destroy(n);
    }
}

TEST(ParticleSystemTest, StopAndClearReachChildSystemsOnlyWhenAsked) {
    Scene scene;
    ParticleSystem* parent = Burst(scene, 4, 5);
    ParticleSystem* child = Burst(scene, 6, 5, &parent->node());
    parent->Play();  // with children
    scene.RunFrames(1);
    EXPECT_EQ(child->particleCount(), 6);

    parent->Stop(false, true);  // this system only, cleared
    EXPECT_TRUE(parent->isStopped());
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(parent->IsAlive(true)) << "a child still plays";
    EXPECT_FALSE(parent->IsAlive(false));

    // The parent is already stopped, yet the call must still pass down to the child.
    parent->Stop(true, false);  // children stop emitting, their particles live on
    EXPECT_EQ(child->particleCount(), 6);
    EXPECT_FALSE(child->isEmitting());
    parent->Clear(true);
    EXPECT_EQ(child->particleCount(), 0);
    // With emission ended and no particles left, the child counts as stopped without another frame
    // being run.
    EXPECT_TRUE(child->isStopped());
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST(ParticleSystemTest, StoppedEffectsCanFreeThemselves) {
    Scene scene;
    ParticleSystem* off = Burst(scene, 3, 0.2f);
    off->stopAction = ParticleStopAction::Disable;
    ParticleSystem* gone = Burst(scene, 3, 0.2f);
    gone->stopAction = ParticleStopAction::Destroy;
    // The Ref turns false when the node is destroyed. The raw pointer gone must not be used after
    // the frames below.
    Ref<Node> goneNode(&gone->node());
    off->Play();
    gone->Play();
    // 20 frames are 0.33 s, enough for the 0.2 s particles to die and the stop actions to run.
    scene.RunFrames(20);
    EXPECT_FALSE(off->node().activeSelf());
    EXPECT_FALSE(goneNode);

    off->node().SetActive(true);  // reused from a pool: it plays again
    off->Play();
    scene.RunFrames(1);
    EXPECT_EQ(off->particleCount(), 3);
}

TEST(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheNode) {
    Scene scene;
    for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        ParticleSystem* ps = Burst(scene, 1, 10);
        ps->simulationSpace = space;
        // Without speed or spread the particle is born exactly on the node, which allows the exact
        // comparison below.
        ps->startSpeed = {0, 0};
        ps->shape = ParticleShape::Point;
        ps->node().SetPosition({2, 3, 0});
        ps->Play();
        scene.RunFrames(1);
        // Moving the node after the birth separates the spaces: a local particle keeps position
        // (0, 0) and lands at (-5, 0) with the node, while a world particle stays at (2, 3).
        ps->node().SetPosition({-5, 0, 0});
        Particle p;
        ASSERT_EQ(ps->GetParticles({&p, 1}), 1);
        Vec2 world = space == ParticleSpace::Local ? ps->node().TransformPoint(p.position).xy() : p.position.xy();
        EXPECT_EQ(world, space == ParticleSpace::Local ? Vec2(-5, 0) : Vec2(2, 3));
    }
}

TEST(ParticleSystemTest, GravityAndStartSpeedMoveParticles) {
    Scene scene;
    ParticleSystem* ps = Burst(scene, 1, 10);
    ps->simulationSpace = ParticleSpace::World;
    ps->shape = ParticleShape::Edge;
    ps->shapeRadius = 0;
    ps->startSpeed = {3, 3};  // along +y
    ps->gravityModifier = 0.5f;
    ps->Play();
    scene.RunFrames(61);  // born in the first frame, then one second of motion
    Particle p;
    ASSERT_EQ(ps->GetParticles({&p, 1}), 1);
    EXPECT_NEAR(p.velocity.y, 3 - 9.81f * 0.5f, 1e-3f);
    // The exact path gives 3 - 2.4525 = 0.5475. Frame-by-frame integration can be off by about
    // half a step of gravity, 4.905 / 120 = 0.04, hence the wider tolerance than for the velocity.
    EXPECT_NEAR(p.position.y, 3 - 0.5f * 9.81f * 0.5f, 0.05f);
    EXPECT_NEAR(p.position.x, 0, 1e-4f);
}

TEST(ParticleSystemTest, ParticlesReadAndWrittenThroughACallerBuffer) {
    Scene scene;
    ParticleSystem* ps = Burst(scene, 25, 5);
    ps->Play();
    scene.RunFrames(1);
    std::vector<Particle> buffer(10);
    EXPECT_EQ(ps->GetParticles(buffer), 10) << "no more than the buffer holds";
    buffer.resize(30);
    int n = ps->GetParticles(buffer);
    ASSERT_EQ(n, 25);
    for (int i = 0; i < n; ++i) buffer[size_t(i)].rotation = 33;
    buffer[0].remainingLifetime = 0;  // written back dead: dropped
    // The span is cut to the n particles that were read; the buffer's other 5 entries are blank
    // and must not be handed over.
    ps->SetParticles({buffer.data(), size_t(n)});
    EXPECT_EQ(ps->particleCount(), 24);
    ps->GetParticles(buffer);
    EXPECT_FLOAT_EQ(buffer[5].rotation, 33);
}

TEST(ParticleSystemTest, ScaledSystemsStopWithTheGameClockAndUnscaledOnesDoNot) {
    Scene scene;
    ParticleSystem* scaled = Burst(scene, 2, 0.3f);
    ParticleSystem* real = Burst(scene, 2, 0.3f);
    real->useUnscaledTime = true;
    scaled->Play();
    real->Play();
    // Both bursts fire while the game clock still runs.
    scene.RunFrames(1);
    Time::SetTimeScale(0);
    // Half a second of real time outlasts the 0.3 s lifetime, so the unscaled system finishes
    // while the scaled particles do not age.
    scene.RunFrames(30);
    EXPECT_EQ(scaled->particleCount(), 2);
    EXPECT_TRUE(real->isStopped());
}

TEST(ParticleSystemTest, ParticlesWithCollisionsPushTheBodyTheyHit) {
    Scene scene;
    Node* box = scene.CreateNode("crate");
    box->SetPosition({0, 3, 0});
    auto* body = box->AddComponent<RigidBody2D>();
    // Without gravity, only the particles can give the crate a velocity.
    body->SetGravityScale(0);
    box->AddComponent<BoxCollider2D>();

    ParticleSystem* ps = Burst(scene, 40, 2);
    ps->simulationSpace = ParticleSpace::World;
    ps->shape = ParticleShape::Edge;
    ps->shapeRadius = 0.2f;
    ps->startSpeed = {8, 8};  // straight up into the crate
    ps->collision = true;
    ps->colliderForce = 20;
    ps->bounce = 0.2f;
    ps->Play();
    scene.RunFrames(30);
    EXPECT_GT(body->velocity().y, 0.1f) << "pushed away from the particles";
    Particle p[40];
    int n = ps->GetParticles(p);
    ASSERT_GT(n, 0);
    // At 8 units per second a free particle would pass y = 3, the crate's starting centre, after
    // about 0.375 s, within the 0.5 s that ran.
    for (int i = 0; i < n; ++i) EXPECT_LT(p[i].position.y, 3) << "particles bounce off, never pass through";

    // Without a force, the same hits leave the body alone.
    Node* still = scene.CreateNode("still");
    // Ten units to the side keeps this body clear of the first burst, whose particles are still
    // alive.
    still->SetPosition({10, 3, 0});
    auto* stillBody = still->AddComponent<RigidBody2D>();
    stillBody->SetGravityScale(0);
    still->AddComponent<BoxCollider2D>();
    ParticleSystem* soft = Burst(scene, 40, 2);
    soft->node().SetPosition({10, 0, 0});
    soft->simulationSpace = ParticleSpace::World;
    soft->shape = ParticleShape::Edge;
    soft->startSpeed = {8, 8};
    // colliderForce keeps its default here: collision alone may turn the particles but must not
    // move the body.
    soft->collision = true;
    soft->Play();
    scene.RunFrames(30);
    EXPECT_FLOAT_EQ(stillBody->velocity().y, 0);
}

class ParticleDrawTest : public rendertest::RenderTest {};

TEST_F(ParticleDrawTest, LiveParticlesAreDrawnInTheirColourAtTheirPlace) {
    ParticleSystem* ps = Burst(scene, 1, 10);
    ps->startSpeed = {0, 0};
    // A still particle born on the node puts the sampled pixel at the middle of its 1.5 unit
    // square.
    ps->shape = ParticleShape::Point;
    ps->startSize = {1.5f, 1.5f};
    ps->startColor = Color::Hex(0x33cc55);
    ps->node().SetPosition({1, 2, 0});
    ps->Play();
    scene.RunFrames(1);
    // RunFrames simulates and Render draws, so the particle must be emitted before the picture is
    // taken.
    Render();
    EXPECT_TRUE(rendertest::Near(At({1, 2}), Color::Hex(0x33cc55)));
    EXPECT_TRUE(rendertest::Near(At({-2, -2}), Color::Black()));
    // Clear takes effect at once: the next Render shows the background with no frame run in
    // between.
    ps->Clear();
    Render();
    EXPECT_TRUE(rendertest::Near(At({1, 2}), Color::Black()));
}
