/*
 * Checks which segments and bodies a rope lets go when it is cut, released or broken, how it holds
 * its load, and how hangers and hooks tie bodies to joints. Fields are set first and a frame is
 * stepped before a cut or a trigger entry, since start-up work such as hanging bodies and fixing
 * the reach of the last joint is done by then. Cuts, pops and trigger entries are called directly
 * instead of being produced by swipes and collisions, so their order is exact. Results are read
 * from active segments, joint state, positions and the effects the scene has recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"

#include "game/objects/Balloon.h"
#include "game/objects/Hook.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/Rope.h"
#include "game/objects/RopeHanger.h"
#include "game/objects/RotateHook.h"

namespace kegloop::testing {
namespace {

using engine::RigidBody2D;

// Returns indices instead of a count, so a failed comparison shows which segments stayed. Indices
// follow the rope from its top, 0, downwards.
std::set<int> ActiveSegments(const TestRope& r) {
    std::set<int> out;
    for (int i = 0; i < int(r.segments.size()); ++i)
        if (ObjectScene::Active(r, i)) out.insert(i);
    return out;
}

// Nesting calls leaves a gap: Range(0, 4, Range(6, 11)) gives 0 to 11 without 5, which is a rope
// held at both ends and cut at 5. The set drops duplicates, and a `from` above `to` adds nothing.
std::set<int> Range(int from, int to, std::set<int> out = {}) {  // [from, to], added to `out`
    for (int i = from; i <= to; ++i) out.insert(i);
    return out;
}

// Which segments a cut leaves, and where the puffs go, for each way a rope can be held.
TEST(RopeTest, ACutRemovesTheCutSegmentAndEveryPieceNotHeldByTheWorld) {
    // Puffs come on every third removed segment, counted away from the cut. For a hook body to
    // ball rope cut at 5, the lower piece gives 5, 8, 11, then the upper piece starts again at 4
    // and gives 4, 1. The order matters because effects are compared by index. A rope held by the
    // world at both ends loses only the cut segment and gives no puff. `ballFree` is read only for
    // rows that end in a ball.
    struct Case {
        const char* name;
        End top, bottom;
        int cut;
        std::set<int> stays;
        std::vector<int> puffs;   // segments with a Rope effect, in order
        bool ballFree;
    } cases[] = {
        {"world to ball", End::World, End::Ball, 5, Range(0, 4), {5, 8, 11}, true},
        {"hook body to ball", End::Body, End::Ball, 5, {}, {5, 8, 11, 4, 1}, true},
        {"world to world", End::World, End::World, 5, Range(0, 4, Range(6, 11)), {}, false},
        {"world to free end", End::World, End::Free, 2, Range(0, 1), {2, 5, 8, 11}, false},
        {"cut at the last segment", End::World, End::Ball, 11, Range(0, 10), {11}, true},
        {"cut right under the anchor", End::World, End::Ball, 0, {}, {0, 3, 6, 9}, true},
        {"world to world, cut under the top", End::World, End::World, 0, Range(1, 11), {}, false},
        {"hook body to ball, cut under the hook", End::Body, End::Ball, 0, {}, {0, 3, 6, 9}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectScene s;
        TestRope r = s.MakeRope("Rope", {0, 4}, 12, c.top, c.bottom);
        s.Frame();
        // Positions are taken before the cut, so the expected places cannot be affected by what
        // Slice does to the segments.
        std::vector<Vec3> at;
        for (int i : c.puffs) at.push_back(r.segments[size_t(i)]->position());
        r.rope->Slice(r.segments[size_t(c.cut)]->GetComponent<RigidBody2D>());

        EXPECT_EQ(ActiveSegments(r), c.stays);
        // The count must match exactly, so rows with no puffs also prove that nothing else was
        // spawned. It is an ASSERT because the loop below indexes `effects` by the expected count.
        ASSERT_EQ(s.effects.size(), c.puffs.size());
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_EQ(s.effects[i].type, EffectType::Rope);
            EXPECT_NEAR(s.effects[i].pos.x, at[i].x, 1e-4);
            EXPECT_NEAR(s.effects[i].pos.y, at[i].y, 1e-4);
        }
        // Whatever is left no longer lies on the swipe's layer.
        for (Node* seg : r.segments) EXPECT_EQ(seg->layer(), 0);
        // The last segment's distance joint is a second hold on the ball besides the hinges. It
        // has to be disabled by the cut, or the ball would stay tied to its limit even with the
        // chain gone. The 30 frames then confirm a real fall of more than half a unit, not just a
        // flag.
        if (r.ball) {
            auto* dj = r.segments.back()->GetComponent<engine::DistanceJoint2D>();
            EXPECT_EQ(!dj->enabled(), c.ballFree);
            float y0 = r.ball->position().y;
            s.Frames(30);
            if (c.ballFree) EXPECT_LT(r.ball->position().y, y0 - 0.5f);
        }
    }
}

// A heavy ball swinging on light links: a rope hung in the world keeps its end within its
// length of the anchor (hinges alone open a gap at every joint) until its chain breaks; a
// rope hung from a body keeps the joint it was given.
TEST(RopeTest, ARopeHungInTheWorldHoldsItsBallWithinItsLength) {
    // `reach` says whether the last segment's distance joint is expected to be turned from the
    // ball to a fixed point in the world.
    struct Case {
        const char* name;
        End top;
        bool reach;
    } cases[] = {{"hung in the world", End::World, true}, {"hung from a body", End::Body, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectScene s;
        TestRope r = s.MakeRope("Rope", {0, 4}, 8, c.top, End::Ball);   // 8 × 0.3 long
        auto* ball = r.ball->GetComponent<RigidBody2D>();
        ball->SetMass(3);
        s.Frame();
        auto* dj = r.segments.back()->GetComponent<engine::DistanceJoint2D>();
        // With a body on top there is no fixed point to measure from, so the joint must still
        // connect to the ball, and the swing below does not apply.
        if (!c.reach) {
            EXPECT_EQ(dj->connectedBody(), ball);
            continue;
        }
        // A joint without a connected body takes its connected anchor in world coordinates, here
        // the rope's top at (0, 4).
        EXPECT_EQ(dj->connectedBody(), nullptr);
        EXPECT_NEAR(dj->connectedAnchor().x, 0, 1e-4);
        EXPECT_NEAR(dj->connectedAnchor().y, 4, 1e-4);
        // Eight links of 0.3 make 2.4. The slack factor leaves the links carrying the load at
        // rest, with the joint acting as a limit only when the hinges stretch.
        const float hold = 2.4f * Rope::kReachSlack;   // its length, and a little slack
        EXPECT_NEAR(dj->distance(), hold, 1e-4);
        // A sideways push on a ball of mass 3 loads the hinges well beyond its resting weight,
        // which is when gaps between links would show.
        ball->SetVelocity({6, 0});
        float farthest = 0;
        for (int f = 0; f < 120; ++f) {
            s.Frame();
            // The tip is the lower end of the last link, half of 0.3 below its centre. The maximum
            // over all frames is kept because the stretch peaks during the swing and may be gone
            // by the last frame.
            Vec2 tip = r.segments.back()->TransformPoint({0, -0.15f, 0}).xy();
            farthest = std::max(farthest, Vec2::Distance(tip, {0, 4}));
        }
        EXPECT_LT(farthest, hold + 0.03f);

        // A blast that takes one segment breaks the hold: the ball falls with the piece below.
        r.segments[3]->SetActive(false);
        s.Frames(40);
        EXPECT_FALSE(dj->enabled());
        // More than 3.4 from the anchor is a full unit beyond the rope's length, so a ball still
        // held could not pass this.
        EXPECT_GT(Vec2::Distance(r.ball->position().xy(), {0, 4}), 2.4f + 1.0f);
    }
}

// Held at exactly its length, a still rope's links carried nothing and folded into kinks
// as the solver jittered: the chain carries its ball and stays straight.
TEST(RopeTest, AStillRopeHoldingABallStaysStraight) {
    ObjectScene s;
    TestRope r = s.MakeRope("Rope", {0, 4}, 12, End::World, End::Ball);
    r.ball->GetComponent<RigidBody2D>()->SetMass(3);
    // Each link weighs a twentieth of the ball. Such a mass ratio is hard for an iterative joint
    // solver and brings out the jitter this test looks for.
    for (Node* seg : r.segments) seg->GetComponent<RigidBody2D>()->SetMass(0.15f);
    float worst = 0;
    for (int f = 0; f < 600; ++f) {
        s.Frame();
        // The remainder folds a rotation into -180 to 180, so 359 counts as 1 degree off and full
        // turns count as none. Measuring starts with the first frame, so settling must stay within
        // the limit too.
        for (Node* seg : r.segments) worst = std::max(worst, std::fabs(std::remainder(seg->rotation(), 360.0f)));
    }
    EXPECT_LT(worst, 3.0f) << "a link turned " << worst << " degrees off the plumb line";
}

// The rope hangs from the balloon's body, not from the world, so popping the balloon leaves
// nothing to hold any piece. All six segments go, and the ball's distance joint must let go with
// them.
TEST(RopeTest, ABalloonPopReleasesItsWholeRopeAndTheBall) {
    ObjectScene s;
    TestRope r = s.MakeRope("Rope", {0, 2}, 6, End::Body, End::Ball);
    r.top->SetTag("Balloon");
    auto* balloon = r.top->AddComponent<Balloon>();
    balloon->rope = r.rope;
    balloon->clip = ObjectScene::Clip("sound/test/balloon.json");
    s.Frame();
    // Both positions are read before the pop: the impact effect is expected where the balloon was,
    // and the ball's fall is measured from its height while still held.
    Vec3 where = r.top->position();
    float ballY = r.ball->position().y;

    balloon->Explode();
    EXPECT_FALSE(r.top->activeSelf());
    EXPECT_TRUE(ActiveSegments(r).empty());
    ASSERT_GE(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].type, EffectType::Impact);
    EXPECT_NEAR(s.effects[0].pos.y, where.y, 1e-4);
    EXPECT_EQ(s.EffectCount(EffectType::Rope), 2);   // segments 0 and 3
    EXPECT_EQ(ObjectScene::Played("sound/test/balloon.json"), 1);
    EXPECT_FALSE(r.segments.back()->GetComponent<engine::DistanceJoint2D>()->enabled());
    s.Frames(30);
    EXPECT_LT(r.ball->position().y, ballY - 0.5f);
}

// A release frees the piece below segment 0 unless its far end is in the world.
TEST(RopeTest, AReleaseOfARopeWhoseEndIsInTheWorldDropsOnlySegmentZero) {
    // Slice without an argument is the release, the call for a rope whose top lets go. Here the
    // far end is world-held, so segments 1 to 5 stay, no puff appears, and the layer is left
    // alone, unlike after a cut, which moves every segment to layer 0.
    ObjectScene s;
    TestRope r = s.MakeRope("Rope", {0, 2}, 6, End::World, End::World);
    s.Frame();
    r.rope->Slice();
    EXPECT_EQ(ActiveSegments(r), Range(1, 5));
    EXPECT_TRUE(s.effects.empty());
    EXPECT_EQ(r.segments[1]->layer(), kSwipeLayer);   // a release moves no layer
}

// The hang flags and bodies are set after the rope is built but before the first frame, which is
// when they are read. The first segment's hinge 0 takes the hook and the last segment's hinge 1
// takes the ball, so the order of hinges on a segment matters.
TEST(RopeTest, StartHangsTheBodiesItWasGiven) {
    ObjectScene s;
    TestRope r = s.MakeRope("Rope", {0, 2}, 4, End::World, End::World);
    Node* hook = s.Box("Hook", {0, 2.3f}, {0.3f, 0.3f}, "Untagged", 1, 0);
    Node* ball = s.Ball("Ball", {0, 0.3f}, 0);
    r.rope->HangFirstSegment = true;
    r.rope->topHook = hook->GetComponent<RigidBody2D>();
    r.rope->HangLastSegment = true;
    r.rope->Attach(ball->GetComponent<RigidBody2D>());
    s.Frame();
    std::vector<engine::HingeJoint2D*> first, last;
    r.segments.front()->GetComponents(first);
    r.segments.back()->GetComponents(last);
    EXPECT_EQ(first[0]->connectedBody(), hook->GetComponent<RigidBody2D>());
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1]->connectedBody(), ball->GetComponent<RigidBody2D>());
    EXPECT_EQ(r.rope->segmentRBs.size(), 4u);
}

// A body that is not one of the rope's own segments, and a null one, must each log one error and
// change neither rope. A null argument is therefore not the same as calling Slice with none, which
// releases the rope. The log capture starts after the set-up frame, so only these two calls are
// counted.
TEST(RopeTest, ASliceWithABodyOfAnotherRopeIsRefused) {
    ObjectScene s;
    TestRope a = s.MakeRope("A", {0, 2}, 4, End::World, End::World);
    TestRope b = s.MakeRope("B", {2, 2}, 4, End::World, End::World);
    s.Frame();
    engine::Log::Capture log;
    a.rope->Slice(b.segments[1]->GetComponent<RigidBody2D>());
    a.rope->Slice(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(ActiveSegments(a), Range(0, 3));
    EXPECT_EQ(ActiveSegments(b), Range(0, 3));
}

// A rope template as a hanger clones it: world-anchored top, a free second hinge below.
Node* HangerRopeTemplate(ObjectScene& s) {
    // The rope is built and switched off before any frame runs, so the template itself does not
    // start. The clone has to be switched on by the hanger. The distance joint limits only the
    // maximum, which lets the rope go slack, and its length and anchor are left for the clone to
    // fill in.
    TestRope t = s.MakeRope("Hanger rope", {0, 0}, 4, End::World, End::World);
    t.rope->HangLastSegment = true;
    auto* dj = t.segments.back()->AddComponent<engine::DistanceJoint2D>();
    dj->SetMaxDistanceOnly(true);
    Node* root = &t.rope->node();
    root->SetActive(false);
    return root;
}

TEST(RopeTest, AHangerHangsEachBallOnceWithItsOwnRope) {
    ObjectScene s;
    Node* prefab = HangerRopeTemplate(s);
    Node* hangerNode = s.scene.CreateNode("Hanger");
    hangerNode->SetLocalPosition({0, 3, 0});
    auto* trigger = hangerNode->AddComponent<engine::CircleCollider2D>();
    trigger->SetIsTrigger(true);
    auto* hanger = hangerNode->AddComponent<RopeHanger>();
    hanger->prefab = prefab;
    Node* ball = s.Ball("Ball", {1, 2}, 0);
    Node* second = s.Ball("Ball 2", {-1, 2}, 0);
    Node* block = s.Box("Block", {0, 2}, {0.5f, 0.5f}, "Block", 1, 0);
    s.Frame();

    auto* ballCollider = ball->GetComponent<engine::Collider2D>();
    // The same ball twice must give one rope and one impact effect, and the block must give
    // nothing. The second ball then proves that the hanger is not used up by the first.
    hanger->OnTriggerEnter2D(*ballCollider);
    hanger->OnTriggerEnter2D(*ballCollider);   // passing again
    hanger->OnTriggerEnter2D(*block->GetComponent<engine::Collider2D>());
    EXPECT_EQ(hangerNode->ChildCount(), 1);
    EXPECT_EQ(s.EffectCount(EffectType::Impact), 1);
    hanger->OnTriggerEnter2D(*second->GetComponent<engine::Collider2D>());
    ASSERT_EQ(hangerNode->ChildCount(), 2);
    // The clones need a frame of their own before their segment list, hinges and reach joint can
    // be checked.
    s.Frame();

    Node* firstRope = hangerNode->GetChild(0);
    EXPECT_TRUE(firstRope->activeSelf());
    // The clone's up axis points from the hanger to the ball: (1, -1) is -135° from up... i.e. 135° turned.
    EXPECT_NEAR(Vec2(0, 1).Rotated(firstRope->localRotation()).x, 1 / std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(Vec2(0, 1).Rotated(firstRope->localRotation()).y, -1 / std::sqrt(2.0f), 1e-4);
    auto* rope = firstRope->GetComponent<Rope>();
    ASSERT_EQ(rope->segmentRBs.size(), 4u);
    std::vector<engine::HingeJoint2D*> hinges;
    rope->segmentRBs.back()->node().GetComponents(hinges);
    EXPECT_EQ(hinges[1]->connectedBody(), ball->GetComponent<RigidBody2D>());
    EXPECT_EQ(hanger->list.size(), 2u);

    // The end segment is held within the rope's laid-out length (4 × 0.3, and the hold's
    // slack) of the peg, until a cut lets the ball go.
    auto* reach = rope->segmentRBs.back()->GetComponent<engine::DistanceJoint2D>();
    ASSERT_NE(reach, nullptr);
    // The reach is measured from the hanger's position, (0, 3), as a world point, so no body is
    // connected.
    EXPECT_EQ(reach->connectedBody(), nullptr);
    EXPECT_NEAR(reach->connectedAnchor().x, 0, 1e-4);
    EXPECT_NEAR(reach->connectedAnchor().y, 3, 1e-4);
    EXPECT_NEAR(reach->distance(), 1.2f * Rope::kReachSlack, 1e-4);
    EXPECT_TRUE(reach->maxDistanceOnly());
    EXPECT_TRUE(reach->InWorld());
    // Cutting segment 1 leaves the last segment with the piece below the cut, so its reach joint
    // must go too or the ball would remain tied to the peg.
    rope->Slice(rope->segmentRBs[1].Get());
    EXPECT_FALSE(reach->enabled());
}

// A stick leaves `check` false, so a later stick or block can replace it. A block sets `check`,
// and from then on neither another block nor a stick changes the hinge. A ball is ignored. The
// order of the entries below walks through these states, so moving one changes what the later
// checks mean.
TEST(RopeTest, AHookHoldsTheFirstBlockForGoodAndASticksOnlyUntilReplaced) {
    ObjectScene s;
    Node* hookNode = s.Box("Hook", {0, 0}, {0.3f, 0.3f}, "Untagged", 1, 0);
    hookNode->AddComponent<engine::HingeJoint2D>();
    auto* hook = hookNode->AddComponent<Hook>();
    Node* stick = s.Box("Stick", {0, -1}, {0.2f, 1}, "Stick", 1, 0);
    Node* stick2 = s.Box("Stick 2", {0, -1}, {0.2f, 1}, "Stick", 1, 0);
    Node* block = s.Box("Block", {0, -1}, {1, 1}, "Block", 1, 0);
    Node* block2 = s.Box("Block 2", {0, -1}, {1, 1}, "Block", 1, 0);
    Node* ball = s.Ball("Ball", {0, -1}, 0);
    s.Frame();
    auto* hinge = hookNode->GetComponent<engine::HingeJoint2D>();
    auto enter = [&](Node* n) { hook->OnTriggerEnter2D(*n->GetComponent<engine::Collider2D>()); };

    enter(ball);
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    enter(stick);
    EXPECT_EQ(hinge->connectedBody(), stick->GetComponent<RigidBody2D>());
    EXPECT_FALSE(hook->check);
    enter(stick2);
    EXPECT_EQ(hinge->connectedBody(), stick2->GetComponent<RigidBody2D>());
    enter(block);
    EXPECT_EQ(hinge->connectedBody(), block->GetComponent<RigidBody2D>());
    EXPECT_TRUE(hook->check);
    enter(block2);
    enter(stick);
    EXPECT_EQ(hinge->connectedBody(), block->GetComponent<RigidBody2D>());

    // A hook without hinges takes blocks without failing.
    Node* bare = s.Box("Bare hook", {3, 0}, {0.3f, 0.3f}, "Untagged", 1, 0);
    auto* bareHook = bare->AddComponent<Hook>();
    s.Frame();
    bareHook->OnTriggerEnter2D(*block2->GetComponent<engine::Collider2D>());
    EXPECT_TRUE(bareHook->check);
}

// Two motor-driven wheels side by side; only one carries the hook that adds its turn.
TEST(RopeTest, ARotateHookAddsItsFactorTimesTheJointSpeedEachFrame) {
    // The zero factor is the control: a hook that adds nothing must leave both wheels turning
    // alike.
    struct Case {
        float cos;
    } cases[] = {{0}, {0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cos);
        ObjectScene s;
        Node* wheels[2];
        for (int i = 0; i < 2; ++i) {
            wheels[i] = s.Box("Wheel", {float(i) * 3, 0}, {0.5f, 0.5f}, "Untagged", 1, 0);
            auto* hinge = wheels[i]->AddComponent<engine::HingeJoint2D>();
            hinge->SetUseMotor(true);
            hinge->SetMotorSpeed(90);
        }
        auto* turner = wheels[1]->AddComponent<RotateHook>();
        turner->cos = c.cos;
        s.Frames(20);
        float plain = wheels[0]->localRotation(), hooked = wheels[1]->localRotation();
        if (c.cos == 0) {
            EXPECT_NEAR(hooked, plain, 1e-3);
            EXPECT_EQ(turner->rotateSpeed, 0);
        } else {
            // Half of the motor's 90 is 45 degrees a frame, about 900 over 20 frames. The bound
            // uses 80 and so asks for 800, leaving room for the joint speed to fall short of the
            // motor's. The comparison relies on the rotation not being wrapped at 360.
            EXPECT_GT(hooked, plain + 20 * 0.5f * 80);   // about 45° more per frame
            EXPECT_NEAR(turner->rotateSpeed, 0.5f * wheels[1]->GetComponent<engine::HingeJoint2D>()->jointSpeed(), 1);
        }
    }
}

}  // namespace
}  // namespace kegloop::testing
