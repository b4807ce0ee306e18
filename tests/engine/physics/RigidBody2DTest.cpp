// Bodies: how they move, how their nodes follow, and what they refuse.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {

// Moves single bodies by gravity, forces, node moves and kinematic targets, and compares the
// result with simple mechanics at 0.02 s a step. The tests look at both sides of the link between
// node and body: a step writes the body's pose to its node, and a moved node takes its body along.
// Others switch body type, simulation, sleep and activation, and check what survives the change.
// The last feeds in values that must be refused and then lets the same body fall and land, to show
// that the world still works.
TEST_F(PhysicsTest, ABallFallsOntoTheGroundAndItsNodeFollows) {
    Ground(0);
    Node* ball = Ball("Ball", {0, 3}, 0.5f);
    auto* rb = ball->GetComponent<RigidBody2D>();
    Step(5);
    // Five steps of 9.81 × 0.02 add up to -0.981. The ball is still far above the ground, so
    // nothing but gravity has acted on it.
    EXPECT_NEAR(rb->velocity().y, -5 * 9.81f * 0.02f, 1e-4f) << "gravity pulls at 9.81 units/s²";
    EXPECT_FLOAT_EQ(ball->position().y, rb->position().y) << "the node is written after each step";
    // The drop of 2.5 units takes about 0.7 s; the rest of the 3 s lets the ball come to rest.
    Step(150);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.03f) << "the ball rests on the ground's top";
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, MovingTheNodeTeleportsTheBodyAndAParentMoveCounts) {
    Node* holder = scene.CreateNode("Holder");
    Node* n = scene.CreateNode("Box", holder);
    // Gravity does not act on a kinematic body, so the moves of the nodes are the sole cause of
    // the poses checked below.
    auto* rb = Body(n, kKinematic);
    n->AddComponent<BoxCollider2D>();
    n->SetLocalPosition({2, 0, 0});
    Step();
    EXPECT_EQ(rb->position(), Vec2(2, 0));
    holder->SetLocalPosition({0, 5, 0});
    // The holder's quarter turn takes the local offset (2, 0) to (0, 2), and its position adds (0,
    // 5), which gives (0, 7).
    holder->SetLocalRotation(90);
    Step();
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->position().y, 7.0f, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-4f);
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 7}, Physics2D::kAllLayers, {}) == 0);  // an empty buffer gets nothing
    Collider2D* hit[2];
    EXPECT_EQ(Physics2D::OverlapPoint({0, 7}, Physics2D::kAllLayers, hit), 1) << "the shape moved with the body";
}

TEST_F(PhysicsTest, RotationIsInDegreesAndNotWrappedAfterAFullTurn) {
    world.SetGravity({0, 0});
    Node* n = Box("Wheel", {0, 0}, {1, 1}, &kDynamic);
    auto* rb = n->GetComponent<RigidBody2D>();
    // With drag the spin would slow down and the angle would fall short of 360 × 1.5 = 540.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(360);
    EXPECT_NEAR(rb->angularVelocity(), 360.0f, 1e-3f);
    Step(75);  // 1.5 s
    EXPECT_NEAR(rb->rotation(), 540.0f, 0.1f);
    EXPECT_NEAR(n->rotation(), 540.0f, 0.1f) << "the node reads the same unwrapped angle";
    rb->SetRotation(-725);
    // No step lies between the call and these reads: a set rotation reaches the body and its node
    // at once, and more than two full turns are kept.
    EXPECT_FLOAT_EQ(rb->rotation(), -725.0f);
    EXPECT_FLOAT_EQ(n->rotation(), -725.0f);
}

TEST_F(PhysicsTest, MassIsSetDirectlyOrComesFromDensity) {
    struct Case {
        bool autoMass;
        float mass, density;
        Vec2 size;
        float expected;
    } cases[] = {
        {false, 3.0f, 1.0f, {1, 1}, 3.0f},    // the set mass wins over the shape
        {false, 0.5f, 10.0f, {2, 2}, 0.5f},
        {true, 3.0f, 2.0f, {1, 1}, 2.0f},     // area 1 × density 2
        {true, 1.0f, 0.5f, {2, 3}, 3.0f},     // area 6 × density 0.5
    };
    world.SetGravity({0, 0});
    for (const Case& c : cases) {
        Node* n = scene.CreateNode("Body");
        auto* rb = n->AddComponent<RigidBody2D>();
        rb->SetUseAutoMass(c.autoMass);
        // The mass is set in the automatic cases too, to show it is ignored there: the third case
        // sets 3 but expects 1 × 2 = 2 from area and density.
        rb->SetMass(c.mass);
        auto* box = n->AddComponent<BoxCollider2D>();
        box->SetDensity(c.density);
        box->SetSize(c.size);
        EXPECT_NEAR(rb->mass(), c.expected, 1e-4f) << "auto " << c.autoMass << " mass " << c.mass;
        // An impulse as large as the expected mass must give a speed of exactly 1, so this tests
        // the mass the solver uses and not just the value mass() reports.
        rb->AddForce({c.expected, 0}, ForceMode2D::Impulse);
        EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f) << "an impulse changes momentum by itself";
        // The next body is made at the same spot, so this one has to be gone at once and not at
        // the end of a frame.
        scene.DestroyImmediate(n);
    }
}

TEST_F(PhysicsTest, ForcesImpulsesAndPointImpulsesActAsTheirModeSays) {
    world.SetGravity({0, 0});
    Node* n = Box("Block", {0, 0}, {1, 1}, &kDynamic);
    auto* rb = n->GetComponent<RigidBody2D>();
    rb->SetMass(2);
    rb->AddForce({10, 0});  // continuous: 10 N for one step of 0.02 s
    EXPECT_EQ(rb->velocity(), Vec2(0, 0)) << "a force acts in the step, not at once";
    Step();
    // 10 / 2 is an acceleration of 5, and over 0.02 s it gives 0.1. The second step must leave
    // that unchanged; a force that stayed on would make it 0.2.
    EXPECT_NEAR(rb->velocity().x, 10.0f / 2 * 0.02f, 1e-5f);
    Step();
    EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-5f) << "a force lasts one step";

    rb->SetVelocity({0, 0});
    // The impulse of 2 on a mass of 2 gives an upward speed of 1 wherever it is applied. The arm
    // of 0.5 to the right adds the spin.
    rb->AddForceAtPosition({0, 2}, rb->position() + Vec2{0.5f, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
    EXPECT_GT(rb->angularVelocity(), 0.0f) << "an impulse off the centre sets it spinning counter-clockwise";
}

TEST_F(PhysicsTest, AKinematicMoveIsCarriedOutInTheNextStepAndPushesARestingBody) {
    Ground(0);
    Node* pusher = Box("Pusher", {-2, 0.5f}, {1, 1}, &kKinematic);
    Node* crate = Box("Crate", {0, 0.5f}, {1, 1}, &kDynamic);
    auto* rb = pusher->GetComponent<RigidBody2D>();
    Step(30);  // the crate settles
    // Taken after settling, so that small shifts while the crate comes to rest do not count as
    // pushing.
    float crateStart = crate->position().x;
    rb->MovePosition({-1.9f, 0.5f});
    EXPECT_FLOAT_EQ(rb->position().x, -2.0f) << "the move happens in the coming step";
    Step();
    EXPECT_FLOAT_EQ(rb->position().x, -1.9f) << "and ends exactly on its target";
    EXPECT_EQ(rb->velocity(), Vec2(0, 0)) << "a kinematic move leaves no velocity behind";
    // The count starts at 2 because the move to -1.9 above was the first of thirty, so the last
    // target is -2 + 3 = 1. A move leaves no velocity behind, so a new target is needed before
    // each step.
    for (int i = 2; i <= 30; ++i) {
        rb->MovePosition({-2.0f + 0.1f * float(i), 0.5f});
        Step();
    }
    EXPECT_NEAR(pusher->position().x, 1.0f, 1e-5f);
    // The pusher's right face ends at 1.5, so the crate, half a unit wide from its centre, must be
    // near x = 2 or beyond. The check asks for a little less.
    EXPECT_GT(crate->position().x, crateStart + 1.5f) << "the pusher shoved the crate ahead of it";

    rb->MoveRotation(30);
    Step();
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, BodyTypeSwitchesSimulatedAndSleep) {
    Node* n = Box("Block", {0, 5}, {1, 1}, &kDynamic);
    auto* rb = n->GetComponent<RigidBody2D>();
    Step(10);
    EXPECT_LT(rb->velocity().y, 0.0f);
    rb->SetIsKinematic(true);
    EXPECT_TRUE(rb->isKinematic());
    // The speed gained while falling survives the switch to kinematic, so the body goes on at this
    // constant velocity. Turning it static is what clears it.
    Vec2 v = rb->velocity();
    Step(10);
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-5f) << "gravity no longer acts on a kinematic body";
    rb->SetBodyType(kStatic);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    // Read afresh, because the kinematic steps carried the body further down.
    float y = rb->position().y;
    Step(5);
    EXPECT_EQ(rb->position().y, y);
    // Turning kinematic off makes the body dynamic even though it was static just before; the
    // earlier type is not brought back.
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->bodyType(), kDynamic);
    Step(5);
    EXPECT_LT(rb->position().y, y) << "dynamic again, it falls";

    rb->SetSimulated(false);
    // The body had picked up speed again, so staying put now is due to the simulation being off.
    y = rb->position().y;
    Step(5);
    EXPECT_EQ(rb->position().y, y) << "a body that is not simulated stays";
    Collider2D* hit[1];
    EXPECT_EQ(Physics2D::OverlapPoint(rb->position(), Physics2D::kAllLayers, hit), 0) << "and is not found by queries";
    rb->SetSimulated(true);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Step(5);
    EXPECT_EQ(rb->position().y, y) << "a sleeping body stays until woken";
    rb->WakeUp();
    Step(2);
    EXPECT_LT(rb->position().y, y);
}

TEST_F(PhysicsTest, DeactivatingANodeRemovesItsBodiesAndKeepsTheirVelocityForLater) {
    world.SetGravity({0, 0});
    Node* a = Box("A", {0, 0}, {1, 1}, &kDynamic);
    // The second box is a child of the first, so deactivating A alone takes both bodies, both
    // colliders and the hinge out of the world.
    Node* child = Box("Child", {3, 0}, {1, 1}, &kDynamic, a);
    // No step runs while the bodies are active, so the hinge has no chance to change this velocity
    // and it can be compared exactly at the end.
    a->GetComponent<RigidBody2D>()->SetVelocity({1, 0});
    auto* hinge = child->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(a->GetComponent<RigidBody2D>());
    EXPECT_EQ(world.BodyCount(), 2);
    EXPECT_EQ(world.ColliderCount(), 2);
    EXPECT_EQ(world.JointCount(), 1);
    a->SetActive(false);
    EXPECT_EQ(world.BodyCount(), 0);
    EXPECT_EQ(world.ColliderCount(), 0);
    EXPECT_EQ(world.JointCount(), 0);
    Step(3);
    // One call brings back both bodies, and the hinge needs the two of them before it can join
    // anything.
    a->SetActive(true);
    EXPECT_EQ(world.BodyCount(), 2);
    EXPECT_EQ(world.JointCount(), 1) << "the hinge comes back with its bodies";
    EXPECT_EQ(a->GetComponent<RigidBody2D>()->velocity(), Vec2(1, 0));
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedWithALogLineAndTheWorldKeepsStepping) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    Ground(0);
    Node* n = Box("Block", {0, 2}, {1, 1}, &kDynamic);
    auto* rb = n->GetComponent<RigidBody2D>();
    // Each case is a call kept for later, so that every kind of bad input goes through the same
    // checks on the same body.
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"SetPosition", [&] { rb->SetPosition({nan, 0}); }},
        {"SetVelocity", [&] { rb->SetVelocity({0, inf}); }},
        {"SetAngularVelocity", [&] { rb->SetAngularVelocity(nan); }},
        {"AddForce", [&] { rb->AddForce({inf, 0}, ForceMode2D::Impulse); }},
        {"AddForceAtPosition", [&] { rb->AddForceAtPosition({1, 0}, {nan, nan}); }},
        {"MovePosition", [&] { rb->MovePosition({nan, 1}); }},
        {"SetGravityScale", [&] { rb->SetGravityScale(-inf); }},
        {"SetMass", [&] { rb->SetMass(0); }},
        {"node moved to NaN", [&] { n->SetLocalPosition({nan, 1, 0}); }},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's error from satisfying the next.
        Log::Capture log;
        c.act();
        // The steps run inside the capture, so an error reported while stepping counts as well.
        // They also give a bad value that had slipped in the chance to show up in the position or
        // velocity.
        Step(3);
        EXPECT_GE(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains("Block")) << c.what << ": the line names the node";
        EXPECT_TRUE(Mathf::IsFinite(rb->position())) << c.what;
        EXPECT_TRUE(Mathf::IsFinite(rb->velocity())) << c.what;
        // Puts the block back at its starting height, so the short falls do not add up over the
        // cases. After the last case it also replaces the NaN in the node's position.
        n->SetLocalPosition({0, 2, 0});
        Step();
    }
    // SetMass(0) was refused, and the mass is still the 1 it had before.
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    Step(120);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.03f) << "it still falls and lands";
}

}  // namespace physics_test
