/*
 * Checks when a pin counts as knocked over: by its lean, its speed, the energy of a collision or a
 * blast. Most tests build a pin with gravity scale 0, run a frame so the pin is live in the scene,
 * act on it and then read its dead flag, the map's count, the colliders, the body's velocity or
 * the recorded effects. Tests that run a table build a new scene for each row, so the counts and
 * effects start from nothing each time. The last test leaves the hit to the physics engine instead
 * of handing the pin a made-up collision.
 */
#include <gtest/gtest.h>

#include "game/objects/ObjectScene.h"
#include "game/objects/Pin.h"

namespace kegloop::testing {
namespace {

class PinTest : public ::testing::Test {
protected:
    ObjectScene s;

    // A standing pin out of gravity, so only what a test does moves it.
    Pin* MakePin(Vec2 pos, float rotation = 0, Node* parent = nullptr) {
        // Mass 1 makes an impulse and the velocity it adds the same number. The pin component goes
        // on last, when the colliders and the mesh are already on the node.
        Node* n = s.Box("Pin", pos, {0.4f, 1.1f}, "Pin", 1, 0, parent);
        n->SetLocalRotation(rotation);
        n->AddComponent<engine::PolygonCollider2D>();
        n->AddComponent<engine::MeshRenderer>();
        return n->AddComponent<Pin>();
    }
    static Vec2 Velocity(Pin* p) { return p->GetComponent<engine::RigidBody2D>()->velocity(); }
};

TEST_F(PinTest, StandsWithTheUprightShapeUntilKnockedThenWearsTheFallenOne) {
    Pin* pin = MakePin({0, 0});
    pin->ChangeSkin(-1);   // before its start, as the home screen's toy calls it
    // No frame has run yet, so the mesh reference has to be in place by the time the skin call
    // returns.
    EXPECT_EQ(pin->mesh.Get(), pin->GetComponent<engine::MeshRenderer>());
    s.Frame();
    auto* bc = pin->GetComponent<engine::BoxCollider2D>();
    auto* pc = pin->GetComponent<engine::PolygonCollider2D>();
    EXPECT_FALSE(pin->isDead);
    EXPECT_TRUE(bc->enabled());
    EXPECT_FALSE(pc->enabled());
    pin->Explode({1, 1, 0});
    EXPECT_TRUE(pin->isDead);
    // The shapes swap and the map counts within the call itself; no frame runs between the blast
    // and these checks.
    EXPECT_FALSE(bc->enabled());
    EXPECT_TRUE(pc->enabled());
    EXPECT_EQ(s.map->currentPin, 1);
}

// Lean and speed are strict: exactly 45° or exactly 10 units per second stands.
TEST_F(PinTest, LeanAndSpeedKnockOnlyPastTheirThresholdsTowardsTheLean) {
    // Speed is the length of the whole velocity: (6, 8) gives exactly 10 and stands, (6, 8.01)
    // gives about 10.008 and falls. The angle is not wrapped: 370° looks like 10° but counts as
    // past 45°. An upright pin knocked by speed alone is pushed towards positive x.
    struct Case {
        float rotation;
        Vec2 velocity;
        bool knocked;
        float pushSign;   // sign of the x push when knocked
    } cases[] = {
        {45.0f, {0, 0}, false, 0},   {45.01f, {0, 0}, true, 1},   {-45.0f, {0, 0}, false, 0},
        {-50.0f, {0, 0}, true, -1},  {370.0f, {0, 0}, true, 1},   {0, {10, 0}, false, 0},
        {0, {0, -10.01f}, true, 1},  {0, {6, 8}, false, 0},       {0, {6, 8.01f}, true, 1},
    };
    for (const Case& c : cases) {
        // Building this scene makes it the current one and points the effect observer at it,
        // taking both over from the fixture's scene.
        ObjectScene fresh;
        Node* n = fresh.Box("Pin", {0, 0}, {0.4f, 1.1f}, "Pin", 1, 0);
        n->SetLocalRotation(c.rotation);
        n->AddComponent<engine::PolygonCollider2D>();
        Pin* pin = n->AddComponent<Pin>();
        auto* rb = n->GetComponent<engine::RigidBody2D>();
        fresh.Frame();
        rb->SetVelocity(c.velocity);
        rb->SetAngularVelocity(0);
        fresh.Frame();
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " velocity " << c.velocity.x << ","
                                          << c.velocity.y);
        EXPECT_EQ(pin->isDead, c.knocked);
        EXPECT_EQ(fresh.map->currentPin, c.knocked ? 1 : 0);
        if (!c.knocked) continue;
        // The push is (s·[2, 4], [2, 4]) on a body of mass 1.
        Vec2 dv = rb->velocity() - c.velocity;
        // With no gravity the velocity gained is the push alone. Multiplying by the sign folds
        // both directions into one range: a push of -3 with sign -1 is checked as 3.
        EXPECT_GE(dv.x * c.pushSign, 2.0f - 1e-3f);
        EXPECT_LE(dv.x * c.pushSign, 4.0f + 1e-3f);
        EXPECT_GE(dv.y, 2.0f - 1e-3f);
        EXPECT_LE(dv.y, 4.0f + 1e-3f);
    }
}

TEST_F(PinTest, ImpactKnocksOnlyBallsAbove50AndPinsAbove100) {
    // The energy is half the mass times the speed squared. A ball of mass 1 at 10 gives exactly 50
    // and does nothing, at 10.1 it gives about 51; a pin of mass 2 gives 100 and about 102. The
    // block carries 40000 and still does not knock, so the tag decides before the energy does.
    struct Case {
        const char* tag;
        float mass;
        float speed;
        bool knocked;
    } cases[] = {
        {"Ball", 1, 10.0f, false}, {"Ball", 1, 10.1f, true}, {"Pin", 2, 10.0f, false},
        {"Pin", 2, 10.1f, true},   {"Block", 50, 40, false}, {"Ground", 100, 40, false},
        {"Bomb", 10, 40, false},
    };
    for (const Case& c : cases) {
        ObjectScene fresh;
        Node* n = fresh.Box("Pin", {0, 0}, {0.4f, 1.1f}, "Pin", 1, 0);
        n->AddComponent<engine::PolygonCollider2D>();
        Pin* pin = n->AddComponent<Pin>();
        Node* other = fresh.Box("Other", {-3, 0}, {0.5f, 0.5f}, c.tag, c.mass, 0);
        fresh.Frame();
        // The handler is called directly, so the speed is exactly the row's; the other body stays
        // at x = -3 and never touches the pin.
        pin->OnCollisionEnter2D(Hit(other, {c.speed, 0}, {-0.2f, 0.1f}));
        SCOPED_TRACE(::testing::Message() << c.tag << " mass " << c.mass << " speed " << c.speed);
        EXPECT_EQ(pin->isDead, c.knocked);
        EXPECT_EQ(fresh.map->currentPin, c.knocked ? 1 : 0);
        // A pin hit sparks twice, a ball hit once, at the contact point.
        int impact = fresh.EffectCount(EffectType::Impact), impact2 = fresh.EffectCount(EffectType::Impact2);
        EXPECT_EQ(impact, c.knocked && std::string(c.tag) == "Pin" ? 1 : 0);
        EXPECT_EQ(impact2, c.knocked ? 1 : 0);
        for (auto& e : fresh.effects) {
            EXPECT_FLOAT_EQ(e.pos.x, -0.2f);
            EXPECT_FLOAT_EQ(e.pos.y, 0.1f);
        }
    }
}

// The pin is pushed away from the side that was hit, judged by its local x.
TEST_F(PinTest, ImpactPushesAwayFromTheHitSide) {
    // The pin's local x is 0 and its world x is 5. Contacts at -0.1 and 0.1 lie on either side of
    // 0 but both left of 5, so judging by the world x would push the same way in both rows.
    struct Case {
        float contactX;
        float sign;
    } cases[] = {{-0.1f, 1}, {0.1f, -1}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        Node* parent = fresh.scene.CreateNode("Static");
        parent->SetLocalPosition({5, 0, 0});   // the local x, not the world x, decides
        Node* n = fresh.Box("Pin", {0, 0}, {0.4f, 1.1f}, "Pin", 1, 0, parent);
        n->AddComponent<engine::PolygonCollider2D>();
        Pin* pin = n->AddComponent<Pin>();
        Node* ball = fresh.Ball("Ball", {-3, 0}, 0);
        fresh.Frame();
        // Mass 1 at speed 20 is an energy of 200, well past the 50 a ball needs.
        pin->OnCollisionEnter2D(Hit(ball, {20, 0}, {c.contactX, 0}));
        Vec2 v = n->GetComponent<engine::RigidBody2D>()->velocity();
        SCOPED_TRACE(c.contactX);
        EXPECT_GE(v.x * c.sign, 16.0f - 1e-3f);
        EXPECT_LE(v.x * c.sign, 24.0f + 1e-3f);
        EXPECT_GE(v.y, 10.0f - 1e-3f);
        EXPECT_LE(v.y, 19.0f + 1e-3f);
    }
}

TEST_F(PinTest, CountsOnceHoweverOftenItIsHitOrBlasted) {
    Pin* a = MakePin({0, 0});
    Pin* b = MakePin({2, 0});
    Node* ball = s.Ball("Ball", {-3, 0}, 0);
    s.Frame();
    a->OnCollisionEnter2D(Hit(ball, {20, 0}, {-0.2f, 0}));
    a->OnCollisionEnter2D(Hit(ball, {20, 0}, {-0.2f, 0}));
    a->Explode({5, 5, 0});
    b->Explode({5, 5, 0});
    s.Frames(30);   // flying, spinning and past 45°: still counted once each
    b->Explode({-5, 5, 0});
    EXPECT_EQ(s.map->currentPin, 2);
    // Later hits of a knocked pin spark nothing either.
    EXPECT_EQ(s.EffectCount(EffectType::Impact2), 1);
}

TEST_F(PinTest, ABallDroppedOnAPinKnocksItThroughPhysics) {
    Node* ground = s.scene.CreateNode("Ground");
    ground->SetTag("Ground");
    ground->SetLocalPosition({0, -1, 0});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({20, 1});
    // The ground's top is at -1 + 0.5 = -0.5 and the pin's bottom at 0.05 - 0.55 = -0.5, so the
    // pin starts at rest on it and does not drop.
    Node* pinNode = s.Box("Pin", {0, 0.05f}, {0.4f, 1.1f}, "Pin", 1, 1);
    pinNode->AddComponent<engine::PolygonCollider2D>();
    Pin* pin = pinNode->AddComponent<Pin>();
    Node* ball = s.Ball("Ball", {0.1f, 6}, 1);
    // At mass 10 an impact passes the energy of 50 at any speed above about 3.2, so the result
    // does not hang on the exact speed of the fall.
    ball->GetComponent<engine::RigidBody2D>()->SetMass(10);
    s.Frames(120);
    EXPECT_TRUE(pin->isDead);
    EXPECT_EQ(s.map->currentPin, 1);
}

}  // namespace
}  // namespace kegloop::testing
