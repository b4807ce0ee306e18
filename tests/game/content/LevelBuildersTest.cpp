// The game's level builders (ropes, pin racks, balls) and the engine's polygon expand into
// ordinary nodes, with the engine's own physics and render components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/ContentRulesFixture.h"

using namespace engine;
using namespace contenttest;

namespace {

// Built ropes here carry no rope component ("component": ""): the game's own, and what
// the builder hands it, are tested in RopeBuilderTest.
ComponentRegistry& EngineRegistry() {
    // Built once, on the first call, and shared by the loaders of all the tests. Probe has to be
    // registered because level texts below name it as a component type.
    static ComponentRegistry r = [] {
        ComponentRegistry reg;
        RegisterEngineComponents(reg);
        reg.Add<Probe>();
        reg.Add<Weight>();
        return reg;
    }();
    return r;
}

// Each test gets its own scene and loader, so nodes and reported problems don't carry over from
// one test to the next.
class BuilderTest : public ::testing::Test {
protected:
    // Lets a level text give the layer by name: the first rope test writes "Rope" and expects
    // layer 8. The name must be set before a text is loaded.
    void SetUp() override { Layers::SetName(8, "Rope"); }
    // For texts that should load. A failure is recorded with the loader's first problem, but the
    // test goes on and null is returned, so callers assert on the result before using it. Texts
    // that should be refused go to the loader directly.
    Node* Load(const std::string& text) {
        Node* n = loader.LoadText(scene, text, "level.json");
        if (!n && !loader.Problems().empty()) ADD_FAILURE() << loader.Problems()[0].Text();
        return n;
    }
    // Keeps the child order, which the tests read as the order along the rope. Children without
    // the rope tag are left out. The pointers are borrowed: the nodes still belong to the rope.
    std::vector<Node*> Segments(Node* rope) {
        std::vector<Node*> out;
        for (auto& c : rope->children())
            if (c->CompareTag("Rope")) out.push_back(c.get());
        return out;
    }
    Scene scene;
    ContentLoader loader{FixtureContent(), EngineRegistry(), GameRules()};
};

}  // namespace

TEST_F(BuilderTest, RopeAlongTwoPointsIsHingedInOrderAndAnchoredInTheWorld) {
    Node* root = Load(R"({"name": "R", "children": [
        {"builder": "Rope", "name": "Rope", "layer": "Rope", "nodes": [[-1, 3], [1, 3]], "segmentSize": [0.25, 0.1],
         "component": ""}
    ]})");
    ASSERT_NE(root, nullptr);
    Node* rope = root->FindChild("Rope");
    auto segs = Segments(rope);
    // The points are 2 apart and a segment is 0.25 long, which makes 8 with nothing left over, so
    // no segment is stretched here.
    ASSERT_EQ(segs.size(), 8u);
    for (size_t i = 0; i < segs.size(); ++i) {
        SCOPED_TRACE(i);
        Node* s = segs[i];
        EXPECT_EQ(s->name(), "Segment " + std::to_string(i));
        EXPECT_EQ(s->layer(), 8);
        // Positions are segment centres: the first is half a segment in from -1, at -0.875, and
        // the last is at 0.875, so its far end meets the second point at 1.
        EXPECT_NEAR(s->localPosition().x, -1 + 0.125f + 0.25f * float(i), 1e-5);
        EXPECT_NEAR(s->localPosition().y, 3, 1e-5);
        EXPECT_NEAR(s->localRotation(), 0, 1e-5);
        auto* box = s->GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size(), Vec2(0.25f, 0.1f));
        std::vector<HingeJoint2D*> hinges;
        s->GetComponents(hinges);
        ASSERT_EQ(hinges.size(), 1u);  // the far end hangs free
        // The anchor is in the segment's own space, half its length back from the centre. Each
        // segment is thus hinged at its near end, and for segment 0 that is the rope's first
        // point.
        EXPECT_EQ(hinges[0]->anchor(), Vec2(-0.125f, 0));
        if (i == 0) {
            EXPECT_EQ(hinges[0]->connectedBody(), nullptr);  // held by the world
        } else {
            EXPECT_EQ(hinges[0]->connectedBody(), segs[i - 1]->GetComponent<RigidBody2D>());
            EXPECT_TRUE(hinges[0]->useLimits());
            // The text gives no bend limit, so this is the builder's default.
            EXPECT_FLOAT_EQ(hinges[0]->upperAngle(), 45);
        }
        // The distance joint comes with a ball on the rope's end, and this rope has none.
        EXPECT_EQ(s->GetComponent<DistanceJoint2D>(), nullptr);
    }
}

TEST_F(BuilderTest, RopeEndsHoldTheirHooksAndTheBallEndGetsADistanceJoint) {
    Node* root = Load(R"({"name": "Template", "children": [
        {"name": "Dynamic", "children": [
          {"name": "Hook", "components": [{"type": "RigidBody2D", "bodyType": 2}]},
          {"builder": "Ball", "id": "ball", "position": [0, -2], "radius": 0.4},
          {"builder": "Rope", "name": "Rope", "layer": 8, "nodes": [[0, 0], [0, -1.5]], "segmentSize": [0.5, 0.1],
           "topHook": "../Hook", "belowHook": {"id": "ball"}, "bendLimit": 30,
           "SegmentsPrefabs": ["art/ball.svg"], "component": ""}
        ]},
        {"name": "Static"}
    ]})");
    ASSERT_NE(root, nullptr);
    Node* rope = root->Find("Dynamic/Rope");
    Node* ball = root->Find("Dynamic/Ball");
    auto segs = Segments(rope);
    // A length of 1.5 in steps of 0.5 gives three segments, so index 1 is the middle one and index
    // 2 holds the ball.
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_NEAR(segs[1]->localRotation(), -90, 1e-4);  // laid downwards
    std::vector<HingeJoint2D*> first, last;
    segs.front()->GetComponents(first);
    segs.back()->GetComponents(last);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->connectedBody(), root->Find("Dynamic/Hook")->GetComponent<RigidBody2D>());
    // The bend limit of 30 in the text doesn't apply to the hinge on the hook: the rope may swing
    // freely around it.
    EXPECT_FALSE(first[0]->useLimits());
    ASSERT_EQ(last.size(), 2u);  // hinge 1 holds the ball
    EXPECT_EQ(last[1]->connectedBody(), ball->GetComponent<RigidBody2D>());
    // Hinge 0 ties the last segment to the one before it at its near end; this one sits half a
    // length the other way, at the far end where the ball hangs.
    EXPECT_EQ(last[1]->anchor(), Vec2(0.25f, 0));
    auto* dj = segs.back()->GetComponent<DistanceJoint2D>();
    ASSERT_NE(dj, nullptr);
    EXPECT_EQ(dj->connectedBody(), ball->GetComponent<RigidBody2D>());
    // The joint works as a cord: it stops the ball from going farther away but lets it come
    // closer.
    EXPECT_TRUE(dj->maxDistanceOnly());
    ASSERT_NE(segs[2]->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(segs[2]->GetComponent<SpriteRenderer>()->sprite.Path(), "art/ball.svg");
    // The sprite is sized to the segment, not to the picture's own proportions.
    EXPECT_EQ(segs[2]->GetComponent<SpriteRenderer>()->size, Vec2(0.5f, 0.1f));

    // A clone's rope holds the clone's ball.
    Node* clone = scene.Instantiate(root);
    auto cloneSegs = Segments(clone->Find("Dynamic/Rope"));
    std::vector<HingeJoint2D*> cloneLast;
    cloneSegs.back()->GetComponents(cloneLast);
    EXPECT_EQ(cloneLast[1]->connectedBody(), clone->Find("Dynamic/Ball")->GetComponent<RigidBody2D>());
    // The links between segments must also point inside the clone. A hinge still tied to the
    // original's segment would join the two ropes.
    std::vector<HingeJoint2D*> cloneSecond;
    cloneSegs[1]->GetComponents(cloneSecond);
    EXPECT_EQ(cloneSecond[0]->connectedBody(), cloneSegs[0]->GetComponent<RigidBody2D>());
}

// The count follows the overflow mode; the segments are then stretched or squeezed so the
// chain starts on the first point and ends on the last one in every mode (a rope to a ball
// ends on its rim, not short of it).
TEST_F(BuilderTest, SegmentCountFollowsLengthSizeOverlapAndOverflowModeAndTheChainFitsThePoints) {
    // Mode 0 rounds to the nearest count, 1 rounds down and 2 rounds up. With overlap, each
    // segment after the first adds only size times (1 - overlap): 0.25 + 14 × 0.125 = 2, hence 15.
    // For 0.2 / 0.3 rounding down would give none, so the count is held at one.
    struct Case {
        float length, size, overlap;
        int mode, segments;
    };
    const Case cases[] = {
        {1.0f, 0.3f, 0, 0, 3}, {1.0f, 0.3f, 0, 1, 3}, {1.0f, 0.3f, 0, 2, 4},  // 3.33 segments
        {1.06f, 0.3f, 0, 0, 4}, {1.06f, 0.3f, 0, 1, 3},                       // 3.53
        {2.0f, 0.25f, 0.5f, 0, 15},                                           // overlap halves the step
        {2.0f, 0.25f, 0.5f, 2, 15},                                           // 15 exactly: no more
        {0.2f, 0.3f, 0, 1, 1},                                                // never fewer than one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.size << " overlap " << c.overlap << " mode " << c.mode);
        // Keeps problems of an earlier case out of the message that Load prints for this one.
        loader.ClearProblems();
        // The builder is the root of the text here, so Load returns the rope itself, placed at the
        // origin, and world positions can be compared with the points directly.
        Json j = {{"builder", "Rope"}, {"layer", 8}, {"component", ""}, {"nodes", {{0, 0}, {c.length, 0}}}, {"segmentSize", {c.size, 0.1}},
                  {"overlapFactor", c.overlap}, {"OverflowMode", c.mode}};
        Node* rope = Load(j.dump());
        ASSERT_NE(rope, nullptr);
        std::vector<Node*> segs = Segments(rope);
        // Must stop the test on a mismatch, as the lines below index the segments.
        ASSERT_EQ(int(segs.size()), c.segments);
        // The fitted length, not the one asked for: a rope of 1 with 0.3 segments gets three of
        // about 0.333 in mode 0 and four of 0.25 in mode 2.
        float s = segs[0]->GetComponent<BoxCollider2D>()->size().x;
        // Positions are centres, so half a length is taken off to get the outer edge of the first
        // segment, and added below for the last.
        EXPECT_NEAR(segs.front()->position().x - s / 2, 0, 1e-4);
        EXPECT_NEAR(segs.back()->position().x + s / 2, c.length, 1e-4) << "the chain ends on the last point";
        // Neighbours are one step apart, which is 0.125 for 0.25 segments with half overlap. With
        // a single segment the index wraps to 0, so the distance is zero and nothing is read past
        // the end.
        EXPECT_NEAR(segs[1 % segs.size()]->position().x - segs[0]->position().x, segs.size() > 1 ? s * (1 - c.overlap) : 0,
                    1e-4);
    }
}

TEST_F(BuilderTest, BuilderMistakesAreReportedAtTheBuilderNode) {
    // The pointer is the path inside the text to the faulty value. The builder is the root, so an
    // empty pointer means the builder node itself. The last field needs to be only a part of the
    // message.
    struct Case {
        const char* json;
        const char* pointer;
        const char* text;
    };
    const Case cases[] = {
        {R"({"builder": "Rope", "nodes": [[0, 0], [1, 0]]})", "", "a rope needs \"layer\""},
        {R"({"builder": "Rope", "layer": 0, "component": ""})", "/layer", "layer 0 is outside the swipe's reach"},
        {R"({"builder": "Rope", "layer": 8, "segmentSise": [1, 1]})", "/segmentSise", "unknown key \"segmentSise\" of the Rope builder"},
        {R"({"builder": "Rope", "layer": 8, "nodes": [[0, 0], [1000, 0]], "segmentSize": [0.1, 0.1]})", "/nodes", "at most 500"},
        {R"({"builder": "Rope", "layer": 8, "component": "", "topHook": "Nowhere"})", "/topHook", "does not resolve"},
        {R"({"builder": "Rope", "layer": 8, "ballAt": "top"})", "/ballAt", "needs its hook"},
        {R"({"builder": "PinRack", "rows": 2})", "", "needs \"pin\""},
        {R"({"builder": "Ball", "radius": -1})", "/radius", "expected a number from 0.01 to 100"},
        {R"({"builder": "Polygon", "points": [[0, 0], [1, 0]]})", "/points", "at least 3 points"},
        {R"({"builder": "Polygon", "points": [[0, 0], [1, 0], [0, 1]], "body": "soft"})", "/body", "expected \"static\""},
        {R"({"builder": "Rope", "layer": 8, "component": "", "components": [{"type": "Probe", "cuont": 1}]})", "/components/0/cuont", "unknown field"},
        {R"({"builder": "PinRack", "pin": "prefabs/crate.json", "rotation": 30})", "/rotation", "stays at the origin"},
        {R"({"builder": "Ball", "mass": 2, "components": [{"type": "RigidBody2D", "mass": 3}]})", "/components/0/mass",
         "\"mass\" is set twice"},
        {R"({"builder": "Rope", "layer": 8, "SegmentsMode": "Randm"})", "/SegmentsMode", "\"RoundRobin\" (0), \"Random\" (1)"},
        {R"({"builder": "Polygon", "points": [[0, 0], [1, 0], [0, 1]], "components": [{"type": "RigidBody2D", "bodyType": "Statc"}]})",
         "/components/0/bodyType", "expected one of \"Dynamic\" (0), \"Kinematic\" (1), \"Static\" (2)"},
    };
    // Far past any budget: the counts are checked before they could overflow.
    std::string manyPoints = "[";
    // Both coordinates stay small and neighbouring points always differ, so the number of points
    // is what gets refused.
    for (int i = 0; i < 10001; ++i) manyPoints += std::string(i ? ", " : "") + "[" + std::to_string(i % 7) + ", " + std::to_string(i % 3) + "]";
    manyPoints += "]";
    // Case keeps bare character pointers, so these two strings need names and must outlive the
    // loop that reads them.
    const std::string polygon = R"({"builder": "Polygon", "points": )" + manyPoints + "}";
    const std::string ropeNodes = R"({"builder": "Rope", "layer": 8, "nodes": )" + manyPoints + "}";
    // 3e38 still fits in a float, but divided by a small segment size it no longer does, nor does
    // the distance of 6e38 between the two far points. The limit must therefore be checked before
    // the count becomes an integer.
    const Case budgets[] = {
        {R"({"builder": "Rope", "layer": 8, "nodes": [[0, 0], [3e38, 0]]})", "/nodes", "at most 500"},
        {R"({"builder": "Rope", "layer": 8, "nodes": [[-3e38, 0], [3e38, 0]]})", "/nodes", "at most 500"},
        {polygon.c_str(), "/points", "expected at most 64 points, got 10001"},
        {ropeNodes.c_str(), "/nodes", "expected at most 501 points, got 10001"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(budgets), std::end(budgets));
    for (const Case& c : all) {
        // Cut short because two of the texts hold 10001 points each.
        SCOPED_TRACE(std::string(c.json).substr(0, 120));
        loader.ClearProblems();
        // Calls the loader directly, since Load would record the expected refusal as a test
        // failure.
        EXPECT_EQ(loader.LoadText(scene, c.json, "level.json"), nullptr);
        ASSERT_FALSE(loader.Problems().empty());
        // Only the first problem is compared, so the mistake must be reported ahead of anything
        // that follows from it.
        EXPECT_EQ(loader.Problems()[0].pointer, c.pointer) << loader.Problems()[0].Text();
        EXPECT_NE(loader.Problems()[0].message.find(c.text), std::string::npos) << loader.Problems()[0].Text();
    }
}

TEST_F(BuilderTest, PinRackBallAndPolygonBecomePlainNodes) {
    Node* root = Load(R"({"name": "R", "children": [
        {"builder": "PinRack", "name": "Rack", "pin": "prefabs/crate.json", "rows": 3, "columns": 3, "pyramid": true,
         "spacing": [1, 2], "position": [4, 0]},
        {"builder": "Ball", "radius": 0.3, "mass": 2, "components": [{"type": "Probe", "label": "ball"}]},
        {"builder": "Polygon", "name": "Ground", "tag": "Ground", "points": [[0, 0], [4, 0], [4, 1], [0, 1]]},
        {"builder": "Polygon", "name": "Block", "tag": "Block", "body": "dynamic", "mass": 3, "mesh": false,
         "points": [[0, 0], [1, 0], [0, 1]]}
    ]})");
    ASSERT_NE(root, nullptr);
    Node* rack = root->FindChild("Rack");
    // A pin falls away from its local position, so the rack stays at the origin and each
    // pin's local position is its world position.
    EXPECT_EQ(rack->localPosition(), Vec3(0, 0, 0));
    // A pyramid loses one pin per row: 3 + 2 + 1.
    ASSERT_EQ(rack->ChildCount(), 6);
    // The rack's position moves the pins instead of the rack. Rows are 2 apart in y and each is
    // centred on x = 4, so the second row starts half a spacing further in, at 3.5, and the top
    // pin stands at 4.
    const Vec3 expected[] = {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {3.5f, 2, 0}, {4.5f, 2, 0}, {4, 4, 0}};
    for (int i = 0; i < 6; ++i) {
        Node* pin = rack->GetChild(i);
        EXPECT_EQ(pin->name(), "Pin " + std::to_string(i + 1));
        EXPECT_EQ(pin->tag(), "Pin");
        EXPECT_EQ(pin->localPosition(), expected[i]);
        EXPECT_EQ(pin->GetComponent<Probe>()->label, "crate");  // the prefab's content
    }
    Node* ball = root->FindChild("Ball");
    // The text gives this ball neither name nor tag: both come from the builder, as FindChild
    // above already relies on.
    EXPECT_EQ(ball->tag(), "Ball");
    EXPECT_FLOAT_EQ(ball->GetComponent<RigidBody2D>()->mass(), 2);
    EXPECT_FLOAT_EQ(ball->GetComponent<CircleCollider2D>()->radius(), 0.3f);
    EXPECT_EQ(ball->GetComponent<Probe>()->label, "ball");

    Node* ground = root->FindChild("Ground");
    // No "body" key was given, so static is the default.
    EXPECT_EQ(ground->GetComponent<RigidBody2D>(), nullptr);  // static: the collider stands alone
    ASSERT_NE(ground->GetComponent<PolygonCollider2D>(), nullptr);
    EXPECT_EQ(ground->GetComponent<PolygonCollider2D>()->points().size(), 4u);
    // The mesh is drawn unless the text turns it off, as Block does, and it takes the same outline
    // as the collider.
    ASSERT_NE(ground->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(ground->GetComponent<MeshRenderer>()->polygon.size(), 4u);
    Node* block = root->FindChild("Block");
    EXPECT_EQ(block->GetComponent<RigidBody2D>()->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(block->GetComponent<MeshRenderer>(), nullptr);
}

// An author's body or collider on a ball is the ball's own, not a second one beside it: a
// second body would hold the collider while the node follows the other, and the ball
// would fall through the ground.
TEST_F(BuilderTest, BallTakesTheAuthorsBodyAndColliderAsItsOwnAndLandsOnTheGround) {
    Node* root = Load(R"({"name": "R", "children": [
        {"builder": "Polygon", "name": "Ground", "points": [[-5, -1], [5, -1], [5, 0], [-5, 0]], "mesh": false},
        {"builder": "Ball", "name": "Plain", "position": [-2, 2], "radius": 0.5, "mass": 2,
         "components": [{"type": "RigidBody2D", "angularDrag": 0.5}, {"type": "CircleCollider2D", "friction": 0.9}]},
        {"builder": "Ball", "name": "Dressed", "position": [2, 2], "radius": 0.5, "look": "prefabs/ball_look.json",
         "components": [{"type": "RigidBody2D", "gravityScale": 1.5}],
         "overrides": {"Shade": {"components": [{"type": "Probe", "count": 7}]}}}
    ]})");
    ASSERT_NE(root, nullptr);
    // One ball is built by the builder alone and the other takes its look from a prefab. The rule
    // of one body and one collider must hold on both paths.
    for (const char* name : {"Plain", "Dressed"}) {
        SCOPED_TRACE(name);
        Node* ball = root->FindChild(name);
        std::vector<RigidBody2D*> bodies;
        std::vector<CircleCollider2D*> circles;
        ball->GetComponents(bodies);
        ball->GetComponents(circles);
        ASSERT_EQ(bodies.size(), 1u);
        ASSERT_EQ(circles.size(), 1u);
        // Neither author's body names a detection mode, so merging must leave this value as the
        // builder set it.
        EXPECT_EQ(bodies[0]->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);  // the builder's
        EXPECT_FLOAT_EQ(circles[0]->radius(), 0.5f);
    }
    Node* plain = root->FindChild("Plain");
    EXPECT_FLOAT_EQ(plain->GetComponent<RigidBody2D>()->angularDrag(), 0.5f);  // the author's
    // The mass comes from the builder's own key and survives beside the author's body, which
    // leaves it out. Giving it in both places is an error, tested above.
    EXPECT_FLOAT_EQ(plain->GetComponent<RigidBody2D>()->mass(), 2);
    EXPECT_FLOAT_EQ(plain->GetComponent<CircleCollider2D>()->friction(), 0.9f);
    Node* dressed = root->FindChild("Dressed");
    EXPECT_FLOAT_EQ(dressed->GetComponent<RigidBody2D>()->gravityScale(), 1.5f);  // the author's over the look's
    // The instance puts no Probe on the ball's root, so this one comes from the look prefab.
    EXPECT_EQ(dressed->GetComponent<Probe>()->label, "look");
    EXPECT_EQ(dressed->FindChild("Shade")->GetComponent<Probe>()->count, 7);  // the instance's override

    // Both balls start with their centres at 2, so they have 1.5 to fall before touching the
    // ground's top edge at 0. They are 4 apart and can't disturb each other.
    scene.RunFrames(120);
    for (const char* name : {"Plain", "Dressed"}) {
        SCOPED_TRACE(name);
        // The centre rests one radius above the ground. A ball whose collider belonged to another
        // body would end up far below.
        EXPECT_NEAR(root->FindChild(name)->position().y, 0.5f, 0.05f);  // resting on the ground
    }
}

TEST_F(BuilderTest, EnumFieldsTakeValueNamesOrNumbers) {
    Node* root = Load(R"({"name": "R", "children": [
        {"name": "A", "components": [{"type": "RigidBody2D", "bodyType": "Kinematic", "collisionDetectionMode": "Continuous"}]},
        {"name": "B", "components": [{"type": "RigidBody2D", "bodyType": 2}]},
        {"builder": "Rope", "name": "Rope", "layer": 8, "nodes": [[0, 0], [1.1, 0]], "OverflowMode": "Extend",
         "component": ""}
    ]})");
    ASSERT_NE(root, nullptr);
    auto* a = root->FindChild("A")->GetComponent<RigidBody2D>();
    EXPECT_EQ(a->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(a->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    // The number 2 and the name "Static" stand for the same value; the mistakes test above lists
    // the pairs.
    EXPECT_EQ(root->FindChild("B")->GetComponent<RigidBody2D>()->bodyType(), RigidbodyType2D::Static);
    // The 0.25 is the builder's default length, as the text gives no size. 1.1 / 0.25 is 4.4,
    // which the other two modes would turn into 4, so 5 proves that the name was understood.
    EXPECT_EQ(Segments(root->FindChild("Rope")).size(), 5u);  // Extend: 1.1 / 0.25 rounded up
}
