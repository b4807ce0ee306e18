/*
 * These tests run saws, spikes, a laser, a fan and a water zone in a small scene and check what
 * they do to blocks, balls and their own components. The fixtures build on one another: the base
 * one supplies the scene and body helpers, and the laser and fan ones add their hazard in SetUp,
 * before the test body starts. Contact and splash tests call the collision or trigger callback by
 * hand and read the result at once. Beam and wind tests place or move bodies, step frames, then
 * measure the line or the trigger box.
 */
#include <gtest/gtest.h>

#include "engine/physics/PointEffector2D.h"
#include "engine/render/LineRenderer.h"
#include "game/effects/EffectController.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/Fan.h"
#include "game/objects/Laser.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/Saw.h"
#include "game/objects/SpikeTrap.h"
#include "game/objects/WaterZone.h"

namespace kegloop::testing {
namespace {

using engine::RigidBody2D;

// GoogleTest builds a new fixture for each test, so bodies placed in `s` do not carry over to the
// next one.
struct HazardFixture : ::testing::Test {
    ObjectScene s;

    BowlingBall* MakeBall(Vec2 pos) {
        Node* n = s.Ball("Ball", pos, 0);
        return n->AddComponent<BowlingBall>();
    }
    // A static body holds its place against gravity and contacts, yet a test can still move it
    // with SetPosition.
    Node* Wall(const std::string& name, Vec2 pos, Vec2 size) {
        Node* n = s.Box(name, pos, size, "Block", 1, 0);
        n->GetComponent<RigidBody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        return n;
    }
};

// A collision of `collider` (on `other`) as physics would hand it to the hazard.
engine::Collision2D Touch(Node* other, engine::Collider2D* collider) {
    // The collider is set separately because a node may carry several, and the hazard has to be
    // told which one was touched.
    engine::Collision2D c = Hit(other, {0, -3}, {0, 0});
    c.collider = collider;
    return c;
}

TEST_F(HazardFixture, SawAndSpikesTakeOnlyTheTouchingColliderOfABlockAndDestroyABall) {
    Node* sawNode = s.Box("Saw", {0, 0}, {1, 1}, "Untagged", 1, 0);
    sawNode->GetComponent<RigidBody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* saw = sawNode->AddComponent<Saw>();
    saw->sawSFX = ObjectScene::Clip("sound/test/saw.json");
    auto* spikes = s.scene.CreateNode("Spikes")->AddComponent<SpikeTrap>();
    spikes->impactSFX = ObjectScene::Clip("sound/test/spike.json");

    for (bool useSaw : {true, false}) {
        SCOPED_TRACE(useSaw ? "saw" : "spikes");
        // Calling the callback directly needs no real contact, so the spikes can do without a body
        // or collider here.
        auto hit = [&](const engine::Collision2D& c) {
            if (useSaw) saw->OnCollisionEnter2D(c);
            else spikes->OnCollisionEnter2D(c);
        };
        const std::string clip = useSaw ? "sound/test/saw.json" : "sound/test/spike.json";
        Node* block = s.Box("Block", {3, 0}, {1, 1}, "Block", 1, 0);
        auto* first = block->GetComponent<engine::BoxCollider2D>();
        // With two colliders on one node, a hazard that switched off the first one it found, or
        // the whole block, would fail the checks below.
        auto* second = block->AddComponent<engine::CircleCollider2D>();
        s.Frame();
        // Plays are compared with a reading taken just before the hit, so earlier plays of the
        // clip do not matter.
        int before = ObjectScene::Played(clip);
        hit(Touch(block, second));
        EXPECT_FALSE(second->enabled());
        EXPECT_TRUE(first->enabled());
        EXPECT_EQ(ObjectScene::Played(clip), before + 1);
        hit(Touch(block, second));   // already off: nothing more
        EXPECT_EQ(ObjectScene::Played(clip), before + 1);

        Node* loose = s.scene.CreateNode("No body");
        loose->AddComponent<engine::BoxCollider2D>();
        engine::Collision2D bodiless = Touch(loose, loose->GetComponent<engine::Collider2D>());
        // Without a rigidbody the hit must change nothing, even though the collision still names a
        // collider.
        bodiless.rigidbody = nullptr;
        hit(bodiless);
        EXPECT_TRUE(loose->GetComponent<engine::Collider2D>()->enabled());

        BowlingBall* ball = MakeBall({-3, 0});
        s.Frame();
        hit(Touch(&ball->node(), ball->node().GetComponent<engine::Collider2D>()));
        EXPECT_TRUE(ball->isDead);
        // The ball is marked dead during the call, but its node goes inactive later, so some
        // frames have to pass.
        s.Frames(10);
        EXPECT_FALSE(ball->node().activeSelf());
    }
}

TEST_F(HazardFixture, SawTurnsItsSpeedEveryFrame) {
    Node* n = s.Box("Saw", {0, 0}, {1, 1}, "Untagged", 1, 0);
    auto* rb = n->GetComponent<RigidBody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* saw = n->AddComponent<Saw>();
    saw->speed = 7;
    s.Frames(4);
    // Speed is degrees per frame, not per second: 4 frames of 7 give 28.
    EXPECT_FLOAT_EQ(saw->angle, 28);
    s.Frames(30);
    // After 34 frames the angle is 238; the range around 231 accepts a body one step behind, at
    // 231, as well as one fully caught up.
    EXPECT_NEAR(rb->rotation(), 7.0f * 33, 7.01f);   // the last move may wait for its step
}

struct LaserFixture : HazardFixture {
    Laser* laser = nullptr;
    engine::LineRenderer* lr = nullptr;
    void SetUp() override {
        Node* n = s.scene.CreateNode("Laser");
        lr = n->AddComponent<engine::LineRenderer>();
        laser = n->AddComponent<Laser>();
    }
};

TEST_F(LaserFixture, NothingInTheWayDrawsTenNotAHundred) {
    s.Frame();
    EXPECT_TRUE(laser->isShooting);
    ASSERT_EQ(lr->positionCount(), 2);
    EXPECT_FLOAT_EQ(lr->GetPosition(1).y, Laser::kOpenLength);
    Node* far = Wall("Far wall", {0, 60}, {4, 1});   // inside the reach, beyond the drawn 10
    s.Frame();
    (void)far;
    // The wall's near face is at 60 - 0.5 = 59.5, so a hit is drawn at its true distance even
    // beyond the open length.
    EXPECT_NEAR(lr->GetPosition(1).y, 59.5f, 0.05f);
}

TEST_F(LaserFixture, TheFirstBlockShieldsTheBallUntilItMovesAway) {
    BowlingBall* ball = MakeBall({0, 6});
    Node* block = s.Box("Shield", {0, 3}, {2, 0.5f}, "Block", 1, 0);
    s.Frame();
    s.Frame();
    EXPECT_FALSE(ball->isDead);
    // The beam ends on the shield's lower face, 3 - 0.25 = 2.75, well short of the ball at 6.
    EXPECT_NEAR(lr->GetPosition(1).y, 2.75f, 0.05f);
    // At x = 5 the shield spans 4 to 6, clear of the beam at x = 0.
    block->GetComponent<RigidBody2D>()->SetPosition({5, 3});
    s.Frame();
    EXPECT_TRUE(ball->isDead);   // in the frame the shield left
    s.Frame();
    EXPECT_FLOAT_EQ(lr->GetPosition(1).y, Laser::kOpenLength);   // a dying ball no longer stops it
}

TEST_F(LaserFixture, PortalAndWaterTriggersDoNotStopTheBeam) {
    Node* water = Wall("Water", {0, 2}, {4, 1});
    water->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
    water->SetTag("Underwater");
    Wall("Wall", {0, 5}, {4, 1});
    s.Frames(2);
    // Stopping at the water would give 1.5; the solid wall's face is at 5 - 0.5 = 4.5.
    EXPECT_NEAR(lr->GetPosition(1).y, 4.5f, 0.05f);
}

struct FanFixture : HazardFixture {
    Fan* fan = nullptr;
    engine::BoxCollider2D* area = nullptr;
    void SetUp() override {
        Node* n = s.scene.CreateNode("Fan");
        n->AddComponent<RigidBody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        area = n->AddComponent<engine::BoxCollider2D>();
        area->SetIsTrigger(true);
        n->AddComponent<engine::PointEffector2D>();
        fan = n->AddComponent<Fan>();
        fan->force = 12;
    }
};

TEST_F(FanFixture, TheWindAreaReachesTheFirstObstacleEveryFrame) {
    s.Frame();
    EXPECT_FLOAT_EQ(fan->effector->forceMagnitude, 12);
    EXPECT_FLOAT_EQ(area->size().x, 8);   // nothing within 8
    // The offset is half the length, so the box runs from the fan at 0 out to 8 instead of being
    // centred on it.
    EXPECT_FLOAT_EQ(area->offset().x, 4);

    Node* wall = Wall("Wall", {3.5f, 0}, {1, 2});   // its face 3 along the fan's right
    s.Frame();
    EXPECT_NEAR(area->size().x, 3, 0.01f);
    EXPECT_NEAR(area->offset().x, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(area->size().y, 1);

    wall->GetComponent<RigidBody2D>()->SetPosition({6.5f, 0});
    s.Frame();
    // The area must grow again from 3 to 6, so the search for an obstacle cannot be limited to the
    // already shortened box.
    EXPECT_NEAR(area->size().x, 6, 0.01f);
}

TEST_F(FanFixture, ItsOwnAreaAndOtherTriggersNeverCutTheWindAndItIsNeverEmpty) {
    Node* water = Wall("Water", {2, 0}, {1, 3});
    water->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
    s.Frame();
    EXPECT_FLOAT_EQ(area->size().x, 8);

    // This wall spans x from 0 to 1, so the measured distance is 0 and the minimum reach has to
    // take over.
    Wall("Flush", {0.5f, 0}, {1, 2});   // face right at the fan
    s.Frame();
    EXPECT_GE(area->size().x, Fan::kMinReach);
    EXPECT_GT(area->size().x, 0);
}

TEST_F(HazardFixture, WaterSplashesOnlyAboveEnergyOne) {
    Node* splashNode = s.scene.CreateNode("Splash");
    auto* effects = s.scene.CreateNode("Effects")->AddComponent<EffectController>();
    (void)effects;
    (void)splashNode;
    s.sound->water = ObjectScene::Clip("sound/test/water.json");

    Node* zone = s.scene.CreateNode("Water");
    zone->SetTag("Underwater");
    auto* water = zone->AddComponent<WaterZone>();
    s.Frame();

    // Mass 2: energy = speed². sqrt(1.01) ≈ 1.005.
    struct Case { float speed; bool splash; };
    // The threshold is strict: energy of exactly 1 stays silent, while 1.005 squared, about 1.01,
    // splashes.
    for (Case c : {Case{1.0f, false}, Case{1.005f, true}, Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.speed);
        Node* body = s.Box("Body", {0, 0}, {0.5f, 0.5f}, "Block", 2, 0);
        body->GetComponent<RigidBody2D>()->SetVelocity({0, -c.speed});
        int before = ObjectScene::Played("sound/test/water.json");
        // No frame runs between setting the velocity and this call, so gravity cannot shift a
        // speed that sits so close to the threshold.
        water->OnTriggerEnter2D(*body->GetComponent<engine::Collider2D>());
        EXPECT_EQ(ObjectScene::Played("sound/test/water.json"), before + (c.splash ? 1 : 0));
        body->SetActive(false);
    }
    Node* bodiless = s.scene.CreateNode("Bodiless");
    water->OnTriggerEnter2D(*bodiless->AddComponent<engine::BoxCollider2D>());   // ignored, no crash
}

}  // namespace
}  // namespace kegloop::testing
