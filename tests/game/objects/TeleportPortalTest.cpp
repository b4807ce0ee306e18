#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/TeleportPortal.h"

namespace kegloop::testing {
namespace {

// Two portals out of gravity: A at the origin, B up and to the right, each a trigger box
// whose mouth point sits at its centre.
class TeleportPortalTest : public ::testing::Test {
protected:
    ObjectScene s;
    TeleportPortal* a = nullptr;
    TeleportPortal* b = nullptr;

    void SetUp() override {
        s.sound->teleport = ObjectScene::Clip("sound/test/teleport.json");
        a = MakePortal("A", {0, 0});
        b = MakePortal("B", {5, 3});
        a->other = b;
    }
    TeleportPortal* MakePortal(const std::string& name, Vec2 at) {
        Node* n = s.scene.CreateNode(name);
        n->SetLocalPosition(Vec3(at, 0));
        auto* box = n->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1.6f, 1.0f});
        box->SetIsTrigger(true);
        auto* p = n->AddComponent<TeleportPortal>();
        Node* mouth = s.scene.CreateNode("Mouth", n);
        p->pos = mouth;
        return p;
    }
    Node* Ball(Vec2 at, Vec2 velocity, float spin = 0) {
        Node* n = s.Ball("Ball", at, 0);
        auto* rb = n->GetComponent<engine::RigidBody2D>();
        rb->SetAngularDrag(0);
        rb->SetVelocity(velocity);
        rb->SetAngularVelocity(spin);
        return n;
    }
    static engine::RigidBody2D* Body(Node* n) { return n->GetComponent<engine::RigidBody2D>(); }
    static int Sounds() { return ObjectScene::Played("sound/test/teleport.json"); }

    // Runs until the ball is let out (dynamic again after being taken in); false if it never is.
    bool UntilLetOut(Node* ball, int most = 120) {
        bool taken = false;
        for (int i = 0; i < most; ++i) {
            s.Frame();
            if (Body(ball)->isKinematic()) taken = true;
            if (taken && ball->activeSelf() && !Body(ball)->isKinematic()) return true;
        }
        return false;
    }
};

// The sideways offset from the mouth is kept, the height becomes the partner's; the world
// direction of the velocity and the spin are kept, a speed past the cap is cut to it.
TEST_F(TeleportPortalTest, BallLeavesThePartnersMouthWithItsWorldVelocityAndSpin) {
    struct Case {
        Vec2 velocity, out;
    } cases[] = {{{0, -4}, {0, -4}}, {{1.5f, -3}, {1.5f, -3}}, {{0, -40}, {0, -TeleportPortal::kMaxSpeed}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity.x + c.velocity.y);
        Node* ball = Ball({0.3f, 1.6f}, c.velocity, 90);
        Vec2 in;
        bool taken = false;
        for (int i = 0; i < 120 && !taken; ++i) {
            in = ball->position().xy();
            s.Frame();
            taken = Body(ball)->isKinematic();
        }
        ASSERT_TRUE(taken);
        // Placed at once, before it is hidden.
        EXPECT_NEAR(ball->position().y, 3, 1e-4);
        ASSERT_TRUE(UntilLetOut(ball));
        float dx = ball->position().x - 5;
        EXPECT_NEAR(ball->position().y, 3, 1e-4);
        // Where it was when A took it: at most this frame's travel past where it was before.
        EXPECT_GE(dx, in.x - 1e-4f);
        EXPECT_LE(dx, in.x + c.velocity.x * 2 / 60.0f + 1e-4f);
        EXPECT_NEAR(Body(ball)->velocity().x, c.out.x, 1e-3);
        EXPECT_NEAR(Body(ball)->velocity().y, c.out.y, 1e-3);
        EXPECT_NEAR(Body(ball)->angularVelocity(), 90, 1e-2);
        s.scene.Destroy(ball);
        s.Frames(70);   // B's lockout runs out
    }
}

TEST_F(TeleportPortalTest, ArrivalsLeaveOneAfterAnotherAtLeastAFifthOfASecondApartInOrder) {
    Node* left = Ball({-0.4f, 1.2f}, {0, -3});
    Node* right = Ball({0.4f, 1.2f}, {0, -3});
    std::vector<Node*> order;
    for (int i = 0; i < 30 && order.size() < 2; ++i) {
        s.Frame();
        for (auto& p : b->queue)
            if (std::find(order.begin(), order.end(), p.t.Get()) == order.end()) order.push_back(p.t.Get());
    }
    ASSERT_EQ(order.size(), 2u);
    double out[2] = {-1, -1};
    for (int i = 0; i < 120 && out[1] < 0; ++i) {
        s.Frame();
        for (int k = 0; k < 2; ++k)
            if (out[k] < 0 && order[size_t(k)]->activeSelf() && !Body(order[size_t(k)])->isKinematic())
                out[k] = s.scene.ScaledTime();
    }
    ASSERT_GE(out[0], 0);
    ASSERT_GE(out[1], 0);
    EXPECT_GE(out[1] - out[0], TeleportPortal::kReleaseGap);
    EXPECT_NE(left, right);
}

// B is paired back to A: the ball let out of B falls through B's own trigger within its
// lockout and is not sent back.
TEST_F(TeleportPortalTest, NoPingPongBetweenTwoPortals) {
    b->other = a;
    Node* ball = Ball({0, 1.6f}, {0, -4});
    ASSERT_TRUE(UntilLetOut(ball));
    EXPECT_EQ(Sounds(), 1);
    s.Frames(90);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_LT(ball->position().y, 3 - 4 * 1.4f);   // fell on through B
    EXPECT_TRUE(a->queue.empty());
    EXPECT_TRUE(b->queue.empty());
}

// Anything but a ball makes the sound and is left alone; a ball entering a portal that
// names no partner is left alone too (a one-way pair's receiver).
TEST_F(TeleportPortalTest, OnlyBallsArePassedOnAndOnlyByAPortalWithAPartner) {
    struct Case {
        const char* tag;
        bool intoB;
    } cases[] = {{"Pin", false}, {"Block", false}, {"Ball", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        int before = Sounds();
        Vec2 start = c.intoB ? Vec2{5, 4.6f} : Vec2{0, 1.6f};
        Node* n = s.Box(c.tag, start, {0.5f, 0.5f}, c.tag, 1, 0);
        Body(n)->SetVelocity({0, -4});
        s.Frames(60);
        EXPECT_EQ(Sounds(), before + 1);
        EXPECT_FALSE(Body(n)->isKinematic());
        EXPECT_LT(n->position().y, start.y - 3.5f);
        EXPECT_TRUE(a->queue.empty() && b->queue.empty());
        s.scene.Destroy(n);
        s.Frame();
    }
}

// A bubbled ball has two circles on its node: both enter in one step, it is taken in once.
TEST_F(TeleportPortalTest, ABallWithTwoCollidersIsTakenInOnce) {
    Node* ball = Ball({0, 0.8f}, {0, -4});   // both circles already reach into A's trigger
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.75f);
    ASSERT_TRUE(UntilLetOut(ball));
    EXPECT_EQ(Sounds(), 2);
    EXPECT_TRUE(a->currentObjs.empty());
    EXPECT_TRUE(b->queue.empty());
    EXPECT_NEAR(ball->position().y, 3, 1e-4);
}

// A ball taken in as a hazard gets it is left to finish dying: hidden, its death report
// would never come and the attempt would never end.
TEST_F(TeleportPortalTest, ABallKilledInAPortalsMouthStillReportsItsDeath) {
    Node* ball = Ball({0, 1.6f}, {0, -4});
    auto* bb = ball->AddComponent<BowlingBall>();
    bb->mainColors = {engine::Color::White()};
    for (int i = 0; i < 60 && !Body(ball)->isKinematic(); ++i) s.Frame();
    ASSERT_TRUE(Body(ball)->isKinematic());
    bb->Destroy();
    s.Frames(20);
    EXPECT_EQ(s.map->currentDeadBall, 1);
    EXPECT_TRUE(b->queue.empty());
}

// Each send restarts the receiver's lockout from then: the first one's second does not
// clear it early.
TEST_F(TeleportPortalTest, LockoutRunsOneSecondFromTheLastSend) {
    s.Frame();
    b->Resett();
    s.Frames(30);   // 0.5 s
    b->Resett();
    s.Frames(42);   // 1.2 s after the first
    EXPECT_TRUE(b->Used);
    s.Frames(24);   // 1.6 s after the first
    EXPECT_FALSE(b->Used);
}

}  // namespace
}  // namespace kegloop::testing
