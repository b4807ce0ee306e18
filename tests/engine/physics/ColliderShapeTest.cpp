// Collider shapes: how they are placed, split and refused.
#include "PhysicsFixture.h"
#include "engine/physics/ColliderOutline.h"

namespace physics_test {

// Each case puts one unusable collider on a node with a body. The collider must log the reason,
// stay out of the world and leave the simulation running.
TEST_F(PhysicsTest, DegenerateShapesAreLeftOutWithALogLineAndTheWorldGoesOn) {
    struct Case {
        const char* what;
        // Returns the collider it made, so that the loop can ask that very shape whether it
        // entered the world.
        std::function<Collider2D*(Node*)> make;
        const char* logged;
    } cases[] = {
        {"box of zero width", [](Node* n) { auto* c = n->AddComponent<BoxCollider2D>(); c->SetSize({0, 1}); return c; }, "must be positive"},
        {"circle of negative radius", [](Node* n) { auto* c = n->AddComponent<CircleCollider2D>(); c->SetRadius(-1); return c; }, "must be positive"},
        {"polygon of two points", [](Node* n) { auto* c = n->AddComponent<PolygonCollider2D>(); c->SetPoints({{0, 0}, {1, 0}}); return c; }, "three distinct corners"},
        {"polygon on a line", [](Node* n) { auto* c = n->AddComponent<PolygonCollider2D>(); c->SetPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}}); return c; }, "three distinct corners"},
        {"repeated corners", [](Node* n) { auto* c = n->AddComponent<PolygonCollider2D>(); c->SetPoints({{0, 0}, {0, 0}, {0, 0}}); return c; }, "three distinct corners"},
        {"bow tie", [](Node* n) { auto* c = n->AddComponent<PolygonCollider2D>(); c->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 1}}); return c; }, "crosses itself"},
        {"edge of one point", [](Node* n) { auto* c = n->AddComponent<EdgeCollider2D>(); c->SetPoints({{0, 0}}); return c; }, "at least two points"},
        {"node scaled to nothing", [](Node* n) { n->SetLocalScale({0, 0, 1}); return n->AddComponent<CircleCollider2D>(); }, "too small"},
        // A centimetre across, two corners closer than Box2D's slop: its hull aborted the game.
        {"speck whose corners merge", [](Node* n) { auto* c = n->AddComponent<PolygonCollider2D>(); c->SetPoints({{0.00251069409f, 0.00517618889f}, {0.00199980638f, -0.00218791584f}, {0.00976153556f, -0.00691954512f}, {0.00351193361f, -0.000500342052f}}); return c; }, "too thin"},
        // Box2D's float inertia sums abort the game on these.
        {"small circle far from its body", [](Node* n) { auto* c = n->AddComponent<CircleCollider2D>(); c->SetRadius(0.4f); c->SetOffset({3000, 0}); return c; }, "too far or too large"},
        {"box far from its body", [](Node* n) { auto* c = n->AddComponent<BoxCollider2D>(); c->SetSize({0.2f, 0.2f}); c->SetOffset({0, -5000}); return c; }, "too far or too large"},
        {"circle of astronomic radius", [](Node* n) { auto* c = n->AddComponent<CircleCollider2D>(); c->SetRadius(1e20f); return c; }, "too far or too large"},
    };
    // The ground and the ball exist before the first bad shape; where the ball lands at the end
    // shows whether the world survived them all.
    Ground(0);
    Node* ball = Ball("Ball", {3, 2}, 0.5f);
    for (const Case& c : cases) {
        Node* n = scene.CreateNode("Bad");
        // The body comes before the collider, so the shape is built against it. The cases placed
        // far from their body depend on that.
        Body(n);
        // A new capture for each case keeps a line logged by an earlier shape from satisfying this
        // one.
        Log::Capture log;
        Collider2D* shape = c.make(n);
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_TRUE(log.Contains("Bad")) << c.what << ": the line names the node";
        EXPECT_FALSE(shape->InWorld()) << c.what;
        // Steps while the refused collider is still on its node, because a bad shape could also do
        // its harm during simulation and not just when it is made.
        Step(2);
        scene.DestroyImmediate(n);
    }
    // With the two steps of each of the 12 cases the ball gets 124 steps. It has 1.5 to fall and
    // comes to rest with its centre one radius, 0.5, above the ground.
    Step(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
}

// Convex pieces must cover both arms of the L and nothing else. A convex hull of the same corners
// would also contain (1.4, 1.4) and so fill part of the notch.
TEST_F(PhysicsTest, AConcavePolygonIsSplitIntoConvexPiecesThatKeepItsOutline) {
    // An L: the notch at the top right is empty.
    Node* l = scene.CreateNode("L");
    auto* shape = l->AddComponent<PolygonCollider2D>();
    // The inner corner is (1, 1). The lower arm covers x 0..3 and y 0..1, the upper arm x 0..1 and
    // y 0..3, so each probe below tests one arm or the gap between them.
    shape->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    ASSERT_TRUE(shape->InWorld());
    EXPECT_TRUE(shape->OverlapPoint({2.5f, 0.5f}));
    EXPECT_TRUE(shape->OverlapPoint({0.5f, 2.5f}));
    EXPECT_FALSE(shape->OverlapPoint({2, 2})) << "nothing fills the notch";
    // At x = 2 the ray misses the upper arm, which ends at x = 1, and first meets the lower arm's
    // top at y = 1.
    RaycastHit2D hit = Physics2D::Raycast({2, 5}, {0, -1});
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f) << "a ray down the notch lands on the lower arm";
    // The ball spans x 1.7..2.3, clear of the upper arm, and rests at 1 + 0.3 = 1.3.
    Node* ball = Ball("Ball", {2, 3}, 0.3f);
    Step(80);
    EXPECT_NEAR(ball->position().y, 1.3f, 0.03f);
    // A clockwise outline is the same shape; a convex one with many corners too.
    shape->SetPoints({{0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}});
    EXPECT_FALSE(shape->OverlapPoint({2, 2}));
    EXPECT_TRUE(shape->OverlapPoint({2.5f, 0.5f}));
    std::vector<Vec2> round;
    // Twenty corners 18 degrees apart close a full turn of radius 1 around (10, 0).
    for (int i = 0; i < 20; ++i) round.push_back(Vec2{1, 0}.Rotated(18.0f * float(i)) + Vec2{10, 0});
    shape->SetPoints(round);
    // No step runs after SetPoints, so the new outline has to replace the L at once. The edges of
    // the 20-gon come no nearer to its centre than cos 9° ≈ 0.988, so a probe at 0.9 is inside;
    // (0.8, 0.8) from the centre is 1.13 away and outside.
    EXPECT_TRUE(shape->OverlapPoint({10.9f, 0}));
    EXPECT_TRUE(shape->OverlapPoint({9.1f, 0}));
    EXPECT_FALSE(shape->OverlapPoint({10.8f, 0.8f}));
}

// The collider sits on a child of the body's node, so its place in the world combines the body's
// position, the child's position and scale, and its own offset.
TEST_F(PhysicsTest, ShapesFollowTheirNodesScaleOffsetAndPlaceBelowTheBody) {
    Node* body = scene.CreateNode("Body");
    body->SetLocalPosition({0, 5, 0});
    Body(body, kStatic);
    Node* part = scene.CreateNode("Part", body);
    part->SetLocalPosition({2, 0, 0});
    part->SetLocalScale({2, 1, 1});
    auto* box = part->AddComponent<BoxCollider2D>();
    box->SetOffset({0.5f, 0});
    // The child has no body of its own, so its collider must have joined the one on the parent.
    ASSERT_EQ(body->GetComponent<RigidBody2D>()->attachedColliders().size(), 1u);
    // The box spans x = 2 + 2·(0.5 ± 0.5) = 2..4 in the world.
    RaycastHit2D fromLeft = Physics2D::Raycast({-5, 5}, {1, 0});
    EXPECT_NEAR(fromLeft.point.x, 2.0f, 0.02f);
    RaycastHit2D fromRight = Physics2D::Raycast({10, 5}, {-1, 0});
    EXPECT_NEAR(fromRight.point.x, 4.0f, 0.02f);
    // The span becomes -6 + 2·(0.5 ± 0.5) = -6..-4, and the ray from the left meets its near side
    // at -6.
    part->SetLocalPosition({-6, 0, 0});
    Step();
    EXPECT_NEAR(Physics2D::Raycast({-10, 5}, {1, 0}).point.x, -6.0f, 0.02f) << "a part moved on its body is rebuilt";
}

TEST_F(PhysicsTest, ACollidersWithoutABodyStandsStillAndFollowsItsNode) {
    Node* wall = Box("Wall", {0, 0}, {1, 4});
    auto* shape = wall->GetComponent<BoxCollider2D>();
    EXPECT_EQ(shape->attachedRigidbody(), nullptr);
    EXPECT_TRUE(shape->InWorld());
    wall->SetLocalPosition({5, 0, 0});
    // The 1 by 4 wall now lies 4 wide and 1 high around (5, 0), which puts its top at y = 0.5.
    wall->SetLocalRotation(90);
    Step();
    RaycastHit2D hit = Physics2D::Raycast({5, 5}, {0, -1});
    EXPECT_NEAR(hit.point.y, 0.5f, 0.02f) << "turned on its side, the wall is 1 high";
    // A body added later takes the collider over.
    auto* rb = Body(wall);
    EXPECT_EQ(shape->attachedRigidbody(), rb);
    ASSERT_EQ(rb->attachedColliders().size(), 1u);
    Step(5);
    EXPECT_LT(wall->position().y, 0.0f) << "and it falls now";
    // Switching the body off must release the collider, not take it out of the world with the
    // body.
    rb->SetEnabled(false);
    EXPECT_TRUE(shape->InWorld()) << "without its body it stands on its own again";
    EXPECT_EQ(shape->attachedRigidbody(), nullptr);
}

}  // namespace physics_test

namespace physics_test {

// The outline a mesh is made from: in the node's space with the collider's offset.
TEST_F(PhysicsTest, AColliderGivesItsOutlineInItsNodesSpace) {
    Node* n = scene.CreateNode("Shapes");
    n->SetLocalScale({2, 2, 1});   // the node's scale stays out: a mesh on the node takes it
    auto* box = n->AddComponent<BoxCollider2D>();
    box->SetSize({2, 1});
    box->SetOffset({1, 0});
    auto* circle = n->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    auto* poly = n->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {1, 0}, {0, 1}});
    poly->SetOffset({0, -1});
    auto* edge = n->AddComponent<EdgeCollider2D>();
    // One vector serves all four calls, so each call has to replace what the last one left.
    std::vector<Vec2> out;
    ASSERT_TRUE(ColliderOutline(*box, out));
    // Size 2 by 1 around the offset (1, 0) gives x 0..2 and y -0.5..0.5, listed counter-clockwise
    // from the lower left corner.
    EXPECT_EQ(out, (std::vector<Vec2>{{0, -0.5f}, {2, -0.5f}, {2, 0.5f}, {0, 0.5f}}));
    ASSERT_TRUE(ColliderOutline(*circle, out, 8));
    ASSERT_EQ(out.size(), 8u);
    for (Vec2 p : out) EXPECT_NEAR(p.Length(), 0.5f, 1e-5f);
    // Eight corners are 45 degrees apart, so the third stands at 90 degrees, the top. A clockwise
    // order would put it at -0.5.
    EXPECT_NEAR(out[2].y, 0.5f, 1e-5f);   // counter-clockwise
    ASSERT_TRUE(ColliderOutline(*poly, out));
    EXPECT_EQ(out, (std::vector<Vec2>{{0, -1}, {1, -1}, {0, 0}}));
    EXPECT_FALSE(ColliderOutline(*edge, out));
    // A refusal must also clear the vector, or the triangle of the previous call would pass for
    // the edge's outline.
    EXPECT_TRUE(out.empty());
}

}  // namespace physics_test
