// Collision and trigger messages: what they carry, who gets them, and that receivers may
// tear things down while they are being delivered.
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {

// Throws a ball at a pin and works out the impact energy from the message alone, as a receiver
// would have to.
TEST_F(PhysicsTest, ImpactEnergyFromTheRelativeVelocityMatchesTheSpeedAtImpact) {
    // No gravity: the ball keeps its speed exactly until it meets the pin, so the energy
    // of the contact is 0.5 · m · v² of the throw (the thresholds the pins use are strict).
    world.SetGravity({0, 0});
    // Each speed gets a fresh pin and ball, since a collision changes the velocities of both.
    for (float speed : {3.0f, 10.0f, 10.1f, 20.0f}) {
        Node* pin = Box("Pin", {2, 0}, {0.4f, 1.5f}, &kDynamic);
        auto* pinLog = pin->AddComponent<MessageLog>();
        Node* ball = Ball("Ball", {0, 0}, 0.25f);
        auto* ballLog = ball->AddComponent<MessageLog>();
        auto* rb = ball->GetComponent<RigidBody2D>();
        rb->SetVelocity({speed, 0});
        // Stops at the first contact. The gap is 1.8 - 0.25 = 1.55, which at speed 3 (0.06 per
        // step) takes about 26 steps, well within the limit of 60.
        for (int i = 0; i < 60 && !pinLog->First("enter"); ++i) Step();
        const auto* hit = pinLog->First("enter");
        ASSERT_NE(hit, nullptr) << speed;
        EXPECT_EQ(hit->other, "Ball");
        EXPECT_EQ(hit->otherBody, rb);
        // The velocity comes from the message because the body's own has been changed by the
        // collision. At speed 10 the expected energy is 0.5 · 100 = 50 with a tolerance of 0.01,
        // which holds for a ball of mass 1.
        float energy = 0.5f * rb->mass() * hit->relativeVelocity.SqrLength();
        EXPECT_NEAR(energy, 0.5f * speed * speed, 1e-4f * speed * speed) << speed;
        const auto* seen = ballLog->First("enter");
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->relativeVelocity, -hit->relativeVelocity) << "each side sees the other's velocity minus its own";
        ASSERT_GE(hit->contactCount, 1);
        // The point lies in the overlap, which is at most one step of travel deep.
        EXPECT_NEAR(hit->contact.point.x, 1.8f, 0.5f * speed * 0.02f + 0.01f) << "the contact lies on the pin's left face";
        EXPECT_NEAR(hit->contact.normal.x, 1.0f, 1e-4f) << "the pin's normal points from the ball towards the pin";
        EXPECT_NEAR(seen->contact.normal.x, -1.0f, 1e-4f);
        scene.DestroyImmediate(pin);
        scene.DestroyImmediate(ball);
    }
}

// The pin stands still, so the relative velocity it reports should be the ball's falling velocity,
// which a component on the ball records independently.
TEST_F(PhysicsTest, ADroppedBallReportsTheSpeedItFellWith) {
    Node* pin = Box("Pin", {0, 0}, {0.4f, 1.5f}, &kStatic);
    auto* log = pin->AddComponent<MessageLog>();
    Node* ball = Ball("Ball", {0, 5}, 0.25f);
    auto* rb = ball->GetComponent<RigidBody2D>();
    // The contact reports the velocity that carried the ball in: the one it had when the
    // step began, or (for a contact found by the continuous pass) that plus the step's gravity.
    struct Watch : Component {
        ENGINE_COMPONENT(Watch)
        Vec2 last;
        // Remembers the velocity before the landing can alter it; by the time the message arrives
        // the body may already have been slowed.
        void FixedUpdate() override { last = GetComponent<RigidBody2D>()->velocity(); }
        // Keeps the first impact only, so a later contact cannot overwrite the value compared
        // below.
        void OnCollisionEnter2D(const Collision2D&) override { if (!frozen) { atImpact = last; frozen = true; } }
        Vec2 atImpact;
        bool frozen = false;
    };
    auto* watch = ball->AddComponent<Watch>();
    // A fall of 4 takes about 0.9 s, or 45 steps of 0.02, so 80 steps leave time for a second,
    // unwanted enter to show.
    Step(80);
    const auto* hit = log->First("enter");
    ASSERT_NE(hit, nullptr);
    ASSERT_TRUE(watch->frozen);
    EXPECT_LE(hit->relativeVelocity.y, watch->atImpact.y + 1e-4f);
    // Downward velocity is negative, so the reported value may be lower than the recorded one by
    // one step of gravity, 9.81 · 0.02 ≈ 0.196, but no more.
    EXPECT_GE(hit->relativeVelocity.y, watch->atImpact.y - 9.81f * 0.02f - 1e-4f);
    EXPECT_NEAR(hit->relativeVelocity.x, 0.0f, 1e-5f);
    float energy = 0.5f * rb->mass() * hit->relativeVelocity.SqrLength();
    // The drop of the centre until contact: from 5 down to half the pin's height (0.75) plus the
    // ball's radius (0.25), which is 4.
    float fall = 5.0f - 0.75f - 0.25f;
    EXPECT_NEAR(energy, rb->mass() * 9.81f * fall, 0.06f * 9.81f * fall) << "about m·g·h of the drop";
    EXPECT_EQ(log->Count("enter"), 1) << "a bouncing-free landing begins once";
}

// The ball crosses the zone in a straight line, and the steps stored with the messages are
// compared to prove that no stay is missing.
TEST_F(PhysicsTest, ATriggerReportsStayOnEveryStepAndExitWhenLeft) {
    world.SetGravity({0, 0});
    Node* zone = Box("Zone", {0, 0}, {2, 2});
    zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<MessageLog>();
    Node* ball = Ball("Ball", {-3, 0}, 0.25f);
    auto* ballLog = ball->AddComponent<MessageLog>();
    // The zone covers x -1..1, so a ball of radius 0.25 touches it from x = -1.25 to 1.25. That is
    // 2.5 of travel, reached after 1.75, and 80 steps carry it well past.
    ball->GetComponent<RigidBody2D>()->SetVelocity({5, 0});  // 0.1 per step: inside for about 25 steps
    Step(80);
    ASSERT_EQ(zoneLog->Count("trigger-enter"), 1);
    ASSERT_EQ(zoneLog->Count("trigger-exit"), 1);
    EXPECT_EQ(zoneLog->Count("enter"), 0) << "a trigger sends no collision messages";
    uint64_t entered = zoneLog->First("trigger-enter")->step;
    uint64_t left = zoneLog->First("trigger-exit")->step;
    std::vector<uint64_t> stays;
    for (auto& e : zoneLog->entries)
        if (e.kind == "trigger-stay") stays.push_back(e.step);
    ASSERT_FALSE(stays.empty());
    EXPECT_EQ(stays.front(), entered) << "stay comes in the step of entering too";
    EXPECT_EQ(stays.back(), left - 1) << "and in every step until the one it leaves in";
    // Together with the first and last stay this rules out gaps and doubles: entering in step 18
    // and leaving in step 43 would need exactly 25 stays, 18 to 42.
    EXPECT_EQ(stays.size(), size_t(left - entered));
    EXPECT_GT(stays.size(), 20u);
    EXPECT_EQ(ballLog->Count("trigger-enter"), 1) << "the body that enters hears of it too";
    EXPECT_EQ(ballLog->Count("trigger-stay"), int(stays.size()));
    EXPECT_EQ(ballLog->First("trigger-enter")->other, "Zone");
}

// The body is on the car and its only shape on the wheel, a child. The aerial, another child
// without a collider, shows that messages do not spread to the whole hierarchy.
TEST_F(PhysicsTest, MessagesReachTheColliderNodeAndItsBodyNodeOnly) {
    Ground(0);
    Node* car = scene.CreateNode("Car");
    car->SetLocalPosition({0, 2, 0});
    Body(car);
    auto* carLog = car->AddComponent<MessageLog>();
    Node* wheel = scene.CreateNode("Wheel", car);
    wheel->SetLocalPosition({0, -0.5f, 0});
    wheel->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto* wheelLog = wheel->AddComponent<MessageLog>();
    Node* aerial = scene.CreateNode("Aerial", car);
    auto* aerialLog = aerial->AddComponent<MessageLog>();
    auto* groundLog = scene.Find("Ground")->AddComponent<MessageLog>();
    EXPECT_EQ(wheel->GetComponent<CircleCollider2D>()->attachedRigidbody(), car->GetComponent<RigidBody2D>());
    Step(60);
    EXPECT_EQ(wheelLog->Count("enter"), 1);
    EXPECT_EQ(carLog->Count("enter"), 1) << "the body's node hears of its child's contacts";
    EXPECT_EQ(aerialLog->Count("enter"), 0);
    ASSERT_EQ(groundLog->Count("enter"), 1);
    // The message names the node of the collider that touched, while its body is the one on the
    // car.
    EXPECT_EQ(groundLog->First("enter")->other, "Wheel");
    EXPECT_EQ(groundLog->First("enter")->otherBody, car->GetComponent<RigidBody2D>());
    // The wheel's centre is 0.5 below the car and its radius is 0.5, so the car rests at 1.0.
    EXPECT_NEAR(car->position().y, 1.0f, 0.03f) << "the child's shape carries the body";
}

// Every check right after SetEnabled runs without a step in between, so the change must reach
// contacts and queries within the call itself.
TEST_F(PhysicsTest, DisablingAColliderStopsItCollidingAtOnce) {
    Node* floor = Ground(0);
    // Starts at its resting height, so the contact begins without a fall.
    Node* ball = Ball("Ball", {0, 0.5f}, 0.5f);
    auto* ballLog = ball->AddComponent<MessageLog>();
    Step(20);
    ASSERT_EQ(ballLog->Count("enter"), 1);
    auto* floorShape = floor->GetComponent<BoxCollider2D>();
    floorShape->SetEnabled(false);
    EXPECT_EQ(ballLog->Count("exit"), 1) << "the exit comes as the collider goes, not a step later";
    EXPECT_FALSE(floorShape->InWorld());
    // The probe reaches up to y = -0.4, below the resting ball, so it could only find the floor.
    EXPECT_EQ(Physics2D::OverlapCircle({0, -0.5f}, 0.1f), nullptr);
    Step(40);
    EXPECT_LT(ball->position().y, -1.0f) << "the ball falls through where the floor was";
    floorShape->SetEnabled(true);
    // After 0.8 s of falling the ball is about 3 below its start, far under the probe, so what is
    // found is the floor again.
    EXPECT_NE(Physics2D::OverlapCircle({0, -0.5f}, 0.1f), nullptr);
}

// Runs one scene per way of tearing down. The floor must still get its enter, and the log behind
// the breaker must agree with what is left of the ball.
TEST_F(PhysicsTest, ReceiversMayDestroyOrDeactivateInTheMiddleOfTheirOwnMessage) {
    // What the receiver does to its own node when it is hit.
    struct Case {
        const char* name;
        std::function<void(Node&)> act;
        // Whether the ball's node is expected to be destroyed by the end of the run.
        bool gone;
    } cases[] = {
        {"Destroy", [](Node& n) { n.scene().Destroy(&n); }, true},
        {"DestroyImmediate", [](Node& n) { n.scene().DestroyImmediate(&n); }, true},
        {"SetActive(false)", [](Node& n) { n.SetActive(false); }, false},
        {"destroy the body only", [](Node& n) { n.scene().DestroyImmediate(n.GetComponent<RigidBody2D>()); }, false},
    };
    struct Breaker : Component {
        ENGINE_COMPONENT(Breaker)
        std::function<void(Node&)> act;
        void OnCollisionEnter2D(const Collision2D&) override {
            // The action may destroy this component and the function stored in it, so a local copy
            // is what runs. Clearing the member first also limits it to one message.
            auto a = act;
            act = nullptr;
            if (a) a(node());
        }
    };
    for (const Case& c : cases) {
        Node* floor = Ground(0);
        auto* floorLog = floor->AddComponent<MessageLog>();
        Node* ball = Ball("Ball", {0, 2}, 0.5f);
        ball->AddComponent<Breaker>()->act = c.act;
        // Ids are kept because the pointers may dangle after the steps; Object::Find then tells
        // whether the object still exists.
        ObjectId id = ball->Id();
        auto* after = ball->AddComponent<MessageLog>();  // comes after the breaker on the node
        ObjectId afterId = after->Id();
        Step(60);
        EXPECT_EQ(floorLog->Count("enter"), 1) << c.name;
        bool alive = Object::Find(id) != nullptr;
        EXPECT_EQ(!alive, c.gone) << c.name;
        // The log is read only if it is still alive. It expects 0 for the deactivated ball and 1
        // for the ball that lost just its body.
        if (alive && Object::Find(afterId))
            EXPECT_EQ(after->Count("enter"), ball->activeInHierarchy() ? 1 : 0)
                << c.name << ": a receiver on a node switched off in the message hears nothing more";
        scene.DestroyImmediate(floor);
        // Two of the cases have already destroyed the ball, and destroying it again would use a
        // dead pointer.
        if (Object::Find(id)) scene.DestroyImmediate(ball);
        Step();
        // No body may be left over from the case, whichever way it was torn down, so the next one
        // starts empty.
        EXPECT_EQ(world.BodyCount(), 0) << c.name;
    }
}

// Two balls hit the wall together, and the first receiver on the wall destroys each one in the
// middle of delivery.
TEST_F(PhysicsTest, AReceiverMayDestroyTheOtherPartyAndTheRestOfTheQueueSkipsIt) {
    world.SetGravity({0, 0});
    Node* wall = Box("Wall", {0, 0}, {1, 4}, &kStatic);
    struct Eater : Component {
        ENGINE_COMPONENT(Eater)
        int eaten = 0;
        void OnCollisionEnter2D(const Collision2D& c) override {
            ++eaten;
            scene().DestroyImmediate(&c.collider->node());
        }
    };
    auto* eater = wall->AddComponent<Eater>();
    auto* wallLog = wall->AddComponent<MessageLog>();
    // Both balls are 1.25 from touching the wall and move 0.2 per step, so they arrive in the same
    // step, the seventh. Their messages wait together while the first ball is destroyed.
    Node* a = Ball("A", {-2, 1}, 0.25f);
    Node* b = Ball("B", {-2, -1}, 0.25f);
    a->GetComponent<RigidBody2D>()->SetVelocity({10, 0});
    b->GetComponent<RigidBody2D>()->SetVelocity({10, 0});
    Step(30);
    EXPECT_EQ(eater->eaten, 2);
    EXPECT_EQ(wallLog->Count("enter"), 0) << "the log after the eater never sees a destroyed party";
    // Only the wall's own body remains.
    EXPECT_EQ(world.BodyCount(), 1);
}

// The breaker is added to the ball before the reader and so gets the message first. The reader
// must not be handed a pointer to the body destroyed in between.
TEST_F(PhysicsTest, LaterReceiversSeeABodyDestroyedByAnEarlierOneAsGone) {
    Node* floor = Box("Floor", {0, -0.5f}, {10, 1}, &kStatic);
    struct BodyBreaker : Component {
        ENGINE_COMPONENT(BodyBreaker)
        void OnCollisionEnter2D(const Collision2D& c) override {
            // For the ball the other party is the floor, so this removes the floor's body. The
            // null test covers later contacts with the floor once it has none.
            if (c.rigidbody) scene().DestroyImmediate(c.rigidbody);
        }
    };
    struct BodyReader : Component {
        ENGINE_COMPONENT(BodyReader)
        int calls = 0;
        // Starts as true, so the check below passes only if a message really arrived without a
        // body.
        bool sawBody = true;
        void OnCollisionEnter2D(const Collision2D& c) override {
            // Judges the first message only, the one delivered right after the breaker acted. The
            // null test must come before mass() is read.
            if (calls++ == 0) sawBody = c.rigidbody != nullptr && c.rigidbody->mass() > 0;
        }
    };
    Node* ball = Ball("Ball", {0, 1}, 0.5f);
    ball->AddComponent<BodyBreaker>();
    auto* reader = ball->AddComponent<BodyReader>();
    Step(40);
    ASSERT_GE(reader->calls, 1);
    EXPECT_FALSE(reader->sawBody) << "the message it got after the breaker's names no body";
    EXPECT_EQ(floor->GetComponent<RigidBody2D>(), nullptr);
    EXPECT_TRUE(floor->GetComponent<BoxCollider2D>()->InWorld()) << "the floor's shape stands on its own now";
}

// Uses layers 8 and 9 for the floor and the balls, first with the pair ignored from the start,
// then with a ball that changes layer while it rests on the floor.
TEST_F(PhysicsTest, TheLayerMatrixDecidesWhoMeetsWhomAndLayerChangesApplyAtTheNextStep) {
    Physics2D::IgnoreLayerCollision(8, 9);
    // Asked in the reverse order, because ignoring a pair must hold from both sides.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::LayersCollide(8, 9));
    // Bit 9 of layer 8's mask stands for layer 9 and has to be cleared.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(8) & (1u << 9), 0u);
    Node* floor = Ground(0);
    floor->SetLayer(8);
    Node* ghost = Ball("Ghost", {0, 1}, 0.5f);
    ghost->SetLayer(9);
    Node* solid = Ball("Solid", {3, 1}, 0.5f);
    // In 0.6 s a free fall covers about 1.8, enough to take the ghost from y = 1 to below 0, while
    // the solid ball stops after 0.5.
    Step(30);
    EXPECT_LT(ghost->position().y, 0.0f) << "layer 9 passes through layer 8";
    EXPECT_NEAR(solid->position().y, 0.5f, 0.03f);
    solid->SetLayer(9);
    Step(30);
    EXPECT_LT(solid->position().y, 0.0f) << "a node moved to layer 9 stops meeting the floor";
    // Setting the whole mask of layer 8 must also restore the pair as seen from layer 9.
    Physics2D::SetLayerCollisionMask(8, Physics2D::kAllLayers);
    EXPECT_TRUE(Physics2D::LayersCollide(9, 8));
    Log::Capture log;
    Physics2D::IgnoreLayerCollision(3, 40);
    EXPECT_TRUE(log.Contains("outside 0..31"));
}

// Four balls around the fan cover the cases: two inside in different directions, one beyond the
// radius of 3, and one inside but on a layer left out of the mask.
TEST_F(PhysicsTest, APointEffectorPushesBodiesInsideItsAreaAwayFromItsOrigin) {
    world.SetGravity({0, 0});
    Node* fan = Ball("Fan", {0, 0}, 3.0f, kStatic);
    fan->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    auto* effector = fan->AddComponent<PointEffector2D>();
    effector->forceMagnitude = 10;
    Node* right = Ball("Right", {1, 0}, 0.25f);
    Node* below = Ball("Below", {0, -2}, 0.25f);
    Node* outside = Ball("Outside", {6, 0}, 0.25f);
    Node* masked = Ball("Masked", {-2, 0}, 0.25f);
    masked->SetLayer(5);
    effector->useColliderMask = true;
    // Every bit but 5 is set, so the mask admits all layers except that of the masked ball.
    effector->colliderMask = ~(1 << 5);
    Step();
    EXPECT_NEAR(right->GetComponent<RigidBody2D>()->velocity().x, 10.0f * 0.02f, 1e-4f) << "mass 1, 10 N, one step";
    // This ball is twice as far from the origin as the right one yet gains the same 0.2, so the
    // push does not weaken with distance here.
    EXPECT_NEAR(below->GetComponent<RigidBody2D>()->velocity().y, -0.2f, 1e-4f);
    EXPECT_EQ(outside->GetComponent<RigidBody2D>()->velocity(), Vec2(0, 0));
    EXPECT_EQ(masked->GetComponent<RigidBody2D>()->velocity(), Vec2(0, 0));
    // With a collider marked as the area, the others no longer count.
    auto* small = fan->AddComponent<CircleCollider2D>();
    // With radius 0.5 the marked area reaches neither ball: the lower one is still about 2 away.
    small->SetRadius(0.5f);
    small->SetIsTrigger(true);
    small->SetUsedByEffector(true);
    Vec2 before = below->GetComponent<RigidBody2D>()->velocity();
    Step();
    EXPECT_EQ(below->GetComponent<RigidBody2D>()->velocity(), before) << "outside the marked area now";
    // Unmarking the small circle brings the large area back, so the disabled effector is the only
    // reason left for the right ball to keep its velocity.
    small->SetUsedByEffector(false);
    effector->SetEnabled(false);
    Vec2 v = right->GetComponent<RigidBody2D>()->velocity();
    Step();
    EXPECT_EQ(right->GetComponent<RigidBody2D>()->velocity(), v);
    // A setting that is not finite (from content) is reported once and pushes nothing.
    effector->SetEnabled(true);
    effector->forceMagnitude = std::nanf("");
    Log::Capture log;
    // Three steps with one log line show that the report is not repeated each step. A body given a
    // velocity that is not a number would fail the comparison below, since NaN equals nothing.
    Step(3);
    EXPECT_EQ(log.Count("PointEffector2D on 'Fan'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "no body inside is harmed";
    EXPECT_EQ(right->GetComponent<RigidBody2D>()->velocity(), v);
    // On a body that is not simulated its area is out of the world (Box2D asserted).
    effector->forceMagnitude = 10;
    // The magnitude is valid again and the effector enabled, so only the body taken out of the
    // simulation can stop the push.
    fan->GetComponent<RigidBody2D>()->SetSimulated(false);
    Step();
    EXPECT_EQ(right->GetComponent<RigidBody2D>()->velocity(), v);
}

}  // namespace physics_test

namespace physics_test {

// Contacts of single pieces have to be gathered per pair of colliders, or receivers would count
// one landing several times.
TEST_F(PhysicsTest, AColliderOfSeveralPiecesSendsOneEnterAndOneExitPerPartner) {
    // A floor of three edge segments and a U-shaped (concave) cup: both touch through
    // several Box2D contacts at once.
    Node* floor = scene.CreateNode("Floor");
    auto* edges = floor->AddComponent<EdgeCollider2D>();
    edges->SetPoints({{-6, 0}, {-2, 0}, {2, 0}, {6, 0}});
    auto* floorLog = floor->AddComponent<MessageLog>();
    // Spans x -3..-1, so it lies on the two segments that meet at x = -2.
    Node* plank = Box("Plank", {-2, 0.6f}, {2, 0.2f}, &kDynamic);  // lands across the first joint
    auto* plankLog = plank->AddComponent<MessageLog>();
    Node* cup = scene.CreateNode("Cup");
    cup->SetLocalPosition({10, 2, 0});
    Body(cup);
    // A base 2 wide and 0.2 thick with a wall at each end. The outline is concave, so it enters
    // the world as several convex pieces.
    cup->AddComponent<PolygonCollider2D>()->SetPoints({{-1, 0}, {1, 0}, {1, 1}, {0.8f, 1}, {0.8f, 0.2f}, {-0.8f, 0.2f}, {-0.8f, 1}, {-1, 1}});
    auto* cupLog = cup->AddComponent<MessageLog>();
    // The shelf's top is at 0.5 + 0.5 = 1, and the cup's base is at its node's own height, so the
    // cup comes to rest at y = 1.
    Box("Shelf", {10, 0.5f}, {4, 1});
    Step(60);
    EXPECT_EQ(floorLog->Count("enter"), 1);
    EXPECT_EQ(plankLog->Count("enter"), 1) << "one plank on two segments is one contact";
    EXPECT_EQ(cupLog->Count("enter"), 1) << "the cup's base pieces on the shelf are one contact";
    EXPECT_NEAR(cup->position().y, 1.0f, 0.03f);
    // The exits are counted without another step, so they must be sent while the collider is being
    // taken out.
    edges->SetEnabled(false);
    EXPECT_EQ(plankLog->Count("exit"), 1) << "taking all pieces out ends the pair once";
    EXPECT_EQ(floorLog->Count("exit"), 1);
    cup->SetActive(false);
    EXPECT_EQ(cupLog->Count("exit"), 0) << "a node switched off hears nothing more";
}

}  // namespace physics_test
