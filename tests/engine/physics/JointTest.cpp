// Hinges and distance joints: world anchors, reconnection, and bodies that go away.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {

// Drives hinges and distance joints through whole simulated swings and falls, then compares where
// the bodies end up with the geometry of their anchors. Pendulum gives a bar hinged to the world,
// and Pivot finds where the bar's hinged end is now, so a joint that drifts or lets go shows as a
// distance. The later tests take connected bodies away by deactivation and by destruction, and
// check both the joint's presence in the world and the reference the component keeps.
class JointTest : public PhysicsTest {
protected:
    // A unit box at (2, 0) hinged at its left end, (1.5, 0) in the world.
    HingeJoint2D* Pendulum(Node*& box) {
        // The body comes before the hinge, since a hinge added to a node without a RigidBody2D
        // logs a complaint. The bar is 1 wide and centred at x = 2, so its left end is at 2 - 0.5
        // = 1.5.
        box = Box("Bob", {2, 0}, {1, 0.2f}, &kDynamic);
        auto* hinge = box->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-0.5f, 0});
        return hinge;
    }
    // Goes through the body's current pose and does not ask the joint, so it shows where the bar
    // really is even when the joint has failed to hold it.
    static Vec2 Pivot(Node* box) { return box->GetComponent<RigidBody2D>()->GetRelativePoint({-0.5f, 0}); }
};

TEST_F(JointTest, AHingeWithoutAConnectedBodyHoldsAtItsWorldPointAndCanBeReconnected) {
    Node* bob;
    auto* hinge = Pendulum(bob);
    EXPECT_TRUE(hinge->InWorld());
    EXPECT_EQ(hinge->connectedAnchor(), Vec2(1.5f, 0)) << "the world point it holds to";
    // The drag takes the swing out within 150 steps, or 3 s; a bar still swinging would miss the
    // narrow height check. The bar's centre is 0.5 from the pivot, hence y = -0.5 at rest.
    bob->GetComponent<RigidBody2D>()->SetAngularDrag(5);
    Step(150);
    EXPECT_NEAR(Vec2::Distance(Pivot(bob), {1.5f, 0}), 0.0f, 0.01f);
    EXPECT_NEAR(bob->position().y, -0.5f, 0.03f) << "it swung down and came to hang below the pivot";
    EXPECT_NE(hinge->jointAngle(), 0.0f);

    // The weight is centred on the pivot as it is now, so connecting needs no pull to bring the
    // two together and the weight's centre can stand for the pivot afterwards.
    Node* weight = Box("Weight", Pivot(bob), {0.3f, 0.3f}, &kDynamic);
    hinge->SetConnectedBody(weight->GetComponent<RigidBody2D>());
    EXPECT_EQ(world.JointCount(), 1) << "reconnecting replaces the joint";
    // 40 steps are 0.8 s, in which a free fall covers about 3 units, far past the -1 asked for.
    Step(40);
    EXPECT_LT(Pivot(bob).y, -1.0f) << "the pivot now falls with the weight";
    EXPECT_NEAR(Vec2::Distance(Pivot(bob), weight->position().xy()), 0.0f, 0.05f);
    hinge->SetConnectedBody(nullptr);
    Vec2 held = Pivot(bob);
    Step(30);
    EXPECT_NEAR(Vec2::Distance(Pivot(bob), held), 0.0f, 0.02f) << "back on the world, where it was";
}

TEST_F(JointTest, AHingeMotorTurnsAtItsSpeedInDegreesAndLimitsStopIt) {
    world.SetGravity({0, 0});
    Node* bob;
    auto* hinge = Pendulum(bob);
    hinge->SetUseMotor(true);
    hinge->SetMotorSpeed(90);
    // 25 steps are 0.5 s, and 90 degrees per second for that time gives 45. The tolerance of 2.5
    // leaves room for a little more than one step's turn of 1.8 degrees.
    Step(25);
    EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 0.5f);
    EXPECT_NEAR(bob->GetComponent<RigidBody2D>()->rotation(), 45.0f, 2.5f);
    hinge->SetLimits(0, 60);
    hinge->SetUseLimits(true);
    // With about 15 degrees left to the limit, the bar arrives early in this second and the motor
    // then keeps pressing against the stop.
    Step(50);
    EXPECT_NEAR(hinge->jointAngle(), 60.0f, 1.0f);
    Log::Capture log;
    // Reversed limits are refused as a pair, so the upper angle is still the 60 set before.
    hinge->SetLimits(10, -10);
    EXPECT_TRUE(log.Contains("lower <= upper"));
    EXPECT_EQ(hinge->upperAngle(), 60.0f);
}

TEST_F(JointTest, AJointLetsGoWhenItsConnectedBodyLeavesAndComesBackWithIt) {
    // A chain: Link1 hangs from Link0, which hangs from the world.
    Node* link0 = Box("Link0", {0, 0}, {0.2f, 1}, &kDynamic);
    link0->AddComponent<HingeJoint2D>()->SetAnchor({0, 0.5f});
    Node* link1 = Box("Link1", {0, -1}, {0.2f, 1}, &kDynamic);
    auto* hinge1 = link1->AddComponent<HingeJoint2D>();
    // The anchor lies at y = -1 + 0.5 = -0.5, which is also the lower end of Link0, so the links
    // meet there without a gap.
    hinge1->SetAnchor({0, 0.5f});
    hinge1->SetConnectedBody(link0->GetComponent<RigidBody2D>());
    Step(10);
    EXPECT_NEAR(link1->position().y, -1.0f, 0.02f);
    link0->SetActive(false);
    EXPECT_FALSE(hinge1->InWorld());
    EXPECT_EQ(hinge1->connectedBody(), link0->GetComponent<RigidBody2D>()) << "the link is kept, only the joint waits";
    // 0.4 s of free fall is about 0.78 units, taking the link from -1 to roughly -1.8. A joint
    // that fell back to holding the world would keep it near -1.
    Step(20);
    EXPECT_LT(link1->position().y, -1.5f) << "the lower link falls free instead of sticking to the world";
    link0->SetActive(true);
    EXPECT_TRUE(hinge1->InWorld());

    scene.Destroy(link0);
    // Destroy is carried out later, so a frame has to pass before the hinge is expected to have
    // dropped its reference.
    Step();
    EXPECT_FALSE(hinge1->InWorld());
    EXPECT_EQ(hinge1->connectedBody(), nullptr);
    Step(10);  // no crash, the world goes on
    EXPECT_LT(link1->position().y, -2.0f);
}

TEST_F(JointTest, ConnectingToABodyBeingDestroyedIsRefused) {
    Node* a = Box("A", {0, 0}, {1, 1}, &kDynamic);
    Node* b = Box("B", {2, 0}, {1, 1}, &kDynamic);
    auto* hinge = a->AddComponent<HingeJoint2D>();
    // B is marked for destruction but its component can still be fetched. This is the moment in
    // which a joint could be tied to a body about to vanish.
    scene.Destroy(b);
    Log::Capture log;
    hinge->SetConnectedBody(b->GetComponent<RigidBody2D>());
    EXPECT_TRUE(log.Contains("being destroyed"));
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    EXPECT_TRUE(hinge->InWorld()) << "it keeps holding to the world";
    hinge->SetConnectedBody(a->GetComponent<RigidBody2D>());
    EXPECT_TRUE(log.Contains("its own body"));
    Step(5);
    Node* lone = scene.CreateNode("Lone");
    Log::Capture log2;
    lone->AddComponent<HingeJoint2D>();
    EXPECT_TRUE(log2.Contains("no RigidBody2D"));
}

TEST_F(JointTest, DistanceJointsHoldTheirLengthOrOnlyAMaximum) {
    struct Case {
        bool maxOnly;
        float startX, expected;
    } cases[] = {
        {false, 2.0f, 2.0f},   // a rod: stays 2 away
        {true, 2.0f, 2.0f},    // a rope hanging taut
    };
    for (const Case& c : cases) {
        Node* ball = Ball("Ball", {c.startX, 0}, 0.2f);
        auto* rope = ball->AddComponent<DistanceJoint2D>();
        rope->SetConnectedAnchor({0, 0});
        rope->SetMaxDistanceOnly(c.maxOnly);
        EXPECT_NEAR(rope->distance(), c.expected, 1e-4f) << "measured from the anchors when made";
        Step(80);
        EXPECT_NEAR(ball->position().xy().Length(), c.expected, 0.03f);
        // Removed at once, so the next case does not start with two balls in the same place.
        scene.DestroyImmediate(ball);
    }
    // By default the rope runs from its anchor to the connected body's centre.
    Node* end = Box("End", {0, 0}, {0.5f, 0.1f}, &kStatic);
    // The ball hangs straight below the anchor at x = 0.25, so the length is exactly 2. Measured
    // from End's centre it would be about 2.016, which the tolerance of 1e-4 tells apart.
    Node* hanging = Ball("Hanging", {0.25f, -2}, 0.2f);
    auto* tie = end->AddComponent<DistanceJoint2D>();
    tie->SetAnchor({0.25f, 0});
    tie->SetConnectedBody(hanging->GetComponent<RigidBody2D>());
    EXPECT_NEAR(tie->distance(), 2.0f, 1e-4f);
    Step(30);
    EXPECT_NEAR(hanging->position().y, -2.0f, 0.02f);
    scene.DestroyImmediate(end);
    scene.DestroyImmediate(hanging);

    // A slack rope lets the ball come closer, never farther.
    world.SetGravity({0, 0});
    Node* ball = Ball("Ball", {2, 0}, 0.2f);
    auto* rope = ball->AddComponent<DistanceJoint2D>();
    rope->SetConnectedAnchor({0, 0});
    rope->SetMaxDistanceOnly(true);
    ball->GetComponent<RigidBody2D>()->SetVelocity({-2, 0});
    // At 2 units/s the ball covers 0.8 in 0.4 s and reaches about x = 1.2; a rod would have kept
    // it at 2.
    Step(20);
    EXPECT_LT(ball->position().x, 1.5f);
    // Unhindered, 6 units/s would carry the ball 2.4 units outwards, well past 2, so the rope has
    // to stop it on the way.
    ball->GetComponent<RigidBody2D>()->SetVelocity({6, 0});
    Step(20);
    EXPECT_LE(ball->position().xy().Length(), 2.02f);
    rope->SetEnabled(false);
    ball->GetComponent<RigidBody2D>()->SetVelocity({6, 0});
    Step(20);
    EXPECT_GT(ball->position().xy().Length(), 3.0f) << "a disabled joint holds nothing";
}

}  // namespace physics_test
