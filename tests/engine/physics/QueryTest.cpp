// Ray casts and overlaps: nearest first, masks, buffers the caller owns.
#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {

// Places static shapes at known spots and checks ray casts and overlap queries against distances
// worked out by hand. Stack builds the column that the ray tests shoot through, on two alternating
// layers so that a mask can pick out every second box. Results go into arrays owned by the test,
// whose size limits how many come back, and the tests look at the order of the hits and at the
// entries left over. No step is needed before these queries, except where solver contacts are
// read.
class QueryTest : public PhysicsTest {
protected:
    // Twelve unit boxes stacked from y = 0 up, named "Box0" (lowest) to "Box11".
    void Stack() {
        for (int i = 0; i < 12; ++i) {
            // At 0.8 high and centred on i + 0.5, box i spans i + 0.1 to i + 0.9. The gaps of 0.2
            // keep neighbours apart, so each box is met at its own distance.
            Node* n = Box("Box" + std::to_string(i), {0, float(i) + 0.5f}, {1, 0.8f}, &kStatic);
            n->SetLayer(i % 2 == 0 ? 8 : 9);
        }
    }
};

TEST_F(QueryTest, ARayThroughTwelveStackedBoxesReturnsTheTenNearestInOrder) {
    Stack();
    RaycastHit2D hits[10];
    int n = Physics2D::Raycast({0, -5}, {0, 1}, Physics2D::kInfinity, Physics2D::kAllLayers, hits);
    ASSERT_EQ(n, 10);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(hits[i].node()->name(), "Box" + std::to_string(i));
        // From y = -5 the lower face of box i is 5 + i + 0.1 away: 5.1 for Box0, 8.1 for Box3.
        EXPECT_NEAR(hits[i].distance, 5.0f + float(i) + 0.1f, 0.02f) << "to the box's lower face";
        EXPECT_NEAR(hits[i].point.y, float(i) + 0.1f, 0.02f);
        EXPECT_NEAR(hits[i].normal.y, -1.0f, 1e-4f);
    }
    RaycastHit2D all[20];
    EXPECT_EQ(Physics2D::Raycast({0, -5}, {0, 1}, Physics2D::kInfinity, Physics2D::kAllLayers, all), 12);
    // Twelve hits fill entries 0 to 11, so 12 is the first one left over.
    EXPECT_FALSE(all[12]) << "unused entries read empty";
}

TEST_F(QueryTest, RaysHonourTheirMaskDistanceAndTriggerSetting) {
    Stack();
    // Box2 is on layer 8, so the two trigger cases below use that layer's mask and differ in the
    // setting alone.
    scene.Find("Box2")->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // The expected names follow from where each ray ends. From y = -1, a length of 5 reaches 4:
    // Box3 starts at 3.1 and is hit, Box5 at 5.1 is not. The short ray has direction (0, 2) and
    // length 2.2; it ends at 1.2, just inside Box1, because the direction's own length does not
    // stretch the ray. The trigger cases end at 2.5, past Box2's lower face at 2.1.
    struct Case {
        const char* what;
        Vec2 origin, direction;
        float distance;
        uint32_t mask;
        bool hitTriggers;
        std::vector<std::string> expected;
    } cases[] = {
        {"odd layer only", {0, -1}, {0, 1}, 5.0f, 1u << 9, true, {"Box1", "Box3"}},
        {"short ray stops short", {0, -1}, {0, 2}, 2.2f, Physics2D::kAllLayers, true, {"Box0", "Box1"}},
        {"triggers hit", {0, -1}, {0, 1}, 3.5f, 1u << 8, true, {"Box0", "Box2"}},
        {"triggers ignored", {0, -1}, {0, 1}, 3.5f, 1u << 8, false, {"Box0"}},
        {"starting inside hits at once", {0, 0.5f}, {0, 1}, 1.2f, Physics2D::kAllLayers, true, {"Box0", "Box1"}},
        {"pointing away", {0, -1}, {0, -1}, 100.0f, Physics2D::kAllLayers, true, {}},
        {"sideways miss", {-3, 20}, {1, 0}, 6.0f, Physics2D::kAllLayers, true, {}},
    };
    for (const Case& c : cases) {
        Physics2D::SetQueriesHitTriggers(c.hitTriggers);
        RaycastHit2D hits[10];
        int n = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask, hits);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(hits[i].node()->name());
        // Comparing whole lists checks the number of hits and their order along the ray together.
        EXPECT_EQ(names, c.expected) << c.what;
    }
    // The setting is held by Physics2D and outlasts the loop, so it is put back to hitting
    // triggers.
    Physics2D::SetQueriesHitTriggers(true);
    RaycastHit2D inside = Physics2D::Raycast({0, 0.5f}, {0, 1});
    EXPECT_EQ(inside.distance, 0.0f);
    EXPECT_EQ(inside.normal, Vec2(0, -1)) << "a ray that starts inside faces back along itself";
    EXPECT_EQ(inside.rigidbody(), scene.Find("Box0")->GetComponent<RigidBody2D>());
}

TEST_F(QueryTest, CircleOverlapsFillTheBufferUpToItsSizeAndHonourTheMask) {
    for (int i = 0; i < 6; ++i) {
        Node* n = Ball("Ball" + std::to_string(i), {float(i), 0}, 0.3f, kStatic);
        n->SetLayer(i < 3 ? 10 : 11);
    }
    Collider2D* found[10];
    // A ball is reached when its centre is within 1.3 + 0.3 = 1.6. Balls 1 and 4 are 1.5 away,
    // balls 2 and 3 are 0.5 away, and balls 0 and 5 at 2.5 stay out.
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 0}, 1.3f, Physics2D::kAllLayers, found), 4) << "balls 1..4 reach into the circle";
    // Layer 10 holds balls 0 to 2, which leaves balls 1 and 2 of the four.
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 0}, 1.3f, 1u << 10, found), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(found[i]->node().layer(), 10);
    // The call before had put four colliders into this buffer, so a null here shows that old
    // entries are cleared.
    EXPECT_EQ(found[2], nullptr);
    Collider2D* two[2];
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 0}, 10.0f, Physics2D::kAllLayers, two), 2) << "never more than the buffer holds";
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 5}, 1.0f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0.2f}, 0.0f)->node().name(), "Ball0") << "radius 0 tests the point";
}

TEST_F(QueryTest, ColliderContactsAndOverlapsCoverEveryBodyType) {
    Ground(0);
    Node* crate = Box("Crate", {0, 0.5f}, {1, 1}, &kDynamic);
    Node* blast = Ball("Blast", {3, 0.5f}, 1.5f, kStatic);
    blast->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    Node* neighbour = Box("Neighbour", {4, 0.5f}, {1, 1}, &kStatic);
    // GetContacts reads what the solver has found, so the crate needs some steps on the ground
    // first.
    Step(10);
    Collider2D* contacts[4];
    auto* crateShape = crate->GetComponent<BoxCollider2D>();
    ASSERT_EQ(crateShape->GetContacts(contacts), 1);
    EXPECT_EQ(contacts[0]->node().name(), "Ground");
    EXPECT_TRUE(crateShape->IsTouching(*scene.Find("Ground")->GetComponent<Collider2D>()));
    // Static against static makes no contact in the solver; the overlap query still sees it.
    auto* blastShape = blast->GetComponent<CircleCollider2D>();
    EXPECT_EQ(blastShape->GetContacts(contacts), 0);
    // The circle spans x from 1.5 to 4.5 and reaches down to -1, so it meets the ground and the
    // neighbour. The crate ends at x = 0.5 and stays outside.
    EXPECT_EQ(Physics2D::OverlapCollider(*blastShape, Physics2D::kAllLayers, contacts), 2);
    // The top of the circle is at 0.5 + 1.5 = 2, between the two points tested.
    EXPECT_TRUE(blastShape->OverlapPoint({3, 1.9f}));
    EXPECT_FALSE(blastShape->OverlapPoint({3, 2.1f}));
    blast->GetComponent<RigidBody2D>()->SetSimulated(false);  // out of the broad phase (Box2D asserted)
    EXPECT_EQ(Physics2D::OverlapCollider(*blastShape, Physics2D::kAllLayers, contacts), 0);
    (void)neighbour;
}

TEST_F(QueryTest, BadQueryInputIsLoggedAndFindsNothing) {
    Stack();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit2D hits[4];
    Collider2D* found[4];
    Log::Capture log;
    EXPECT_EQ(Physics2D::Raycast({nan, 0}, {0, 1}, 10, Physics2D::kAllLayers, hits), 0);
    EXPECT_EQ(Physics2D::Raycast({0, -1}, {0, 0}, 10, Physics2D::kAllLayers, hits), 0);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, -1, Physics2D::kAllLayers, found), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, nan}, Physics2D::kAllLayers, found), 0);
    // Box2D aborts on a ray of no length: one so far out that its end rounds onto its start.
    EXPECT_EQ(Physics2D::Raycast({1e13f, 0}, {1, 0}, 10, Physics2D::kAllLayers, hits), 0);
    // One error for each of the five refused calls above, counted before the valid casts below. In
    // the fifth, floats near 1e13 lie about a million apart, so adding 10 gives the same number
    // again.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_EQ(Physics2D::Raycast({0, -1}, {0, 1}, 0, Physics2D::kAllLayers, hits), 0) << "a ray of length 0 meets nothing";
    // A direction too long to measure in floats is still a direction.
    EXPECT_EQ(Physics2D::Raycast({0, -5}, {0, 3e38f}, Physics2D::kInfinity, Physics2D::kAllLayers, hits), 4);
    // Squaring 3e38 overflows a float, so a plain length would be infinite and the direction lost.
    // A full buffer that begins with Box0 shows the ray still went straight up.
    EXPECT_EQ(hits[0].node()->name(), "Box0");
}

}  // namespace physics_test
