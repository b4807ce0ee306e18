// StartFresh: the same scene gives the same simulation whatever came and went in the world
// before, and nothing in it is lost on the way (velocities, joints, colliders).
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {

class FreshWorldTest : public PhysicsTest {
protected:
    // A pile of boxes and a ball dropped on it; the poses after `steps` steps.
    std::vector<Vec3> Pile(bool fresh, int steps = 240) {
        std::vector<Node*> nodes{Ground()};
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4 - row; ++i)
                nodes.push_back(Box("Box", {float(i) * 1.02f + float(row) * 0.51f - 1.5f, 0.5f + float(row) * 1.01f},
                                    {1, 1}, &kDynamic));
        nodes.push_back(Ball("Ball", {0.3f, 7}, 0.4f));
        if (fresh) world.StartFresh();
        Step(steps);
        std::vector<Vec3> poses;
        for (Node* n : nodes) poses.push_back({n->position().x, n->position().y, n->rotation()});
        for (Node* n : nodes) scene.Destroy(n);
        Step();
        return poses;
    }
    // Bodies that come and go, as earlier attempts leave them.
    void History() {
        std::vector<Node*> made;
        for (int i = 0; i < 40; ++i) made.push_back(Ball("Old", {float(i % 7) - 3, float(i / 7) + 1}, 0.3f));
        Step(30);
        for (size_t i = 0; i < made.size(); i += 3) scene.Destroy(made[i]);
        Step(5);
        for (size_t i = 0; i < made.size(); ++i)
            if (i % 3) scene.Destroy(made[i]);
        Step();
    }
};

TEST_F(FreshWorldTest, APileFallsTheSameAfterAnyHistory) {
    std::vector<Vec3> first = Pile(true);
    History();
    std::vector<Vec3> later = Pile(true);
    ASSERT_EQ(first.size(), later.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, later[i].x) << i;
        EXPECT_EQ(first[i].y, later[i].y) << i;
        EXPECT_EQ(first[i].z, later[i].z) << i;
    }
}

TEST_F(FreshWorldTest, BodiesKeepTheirMotionJointsAndShapes) {
    Ground();
    Node* ball = Ball("Ball", {0, 3}, 0.25f);
    auto* rb = ball->GetComponent<RigidBody2D>();
    rb->SetVelocity({2, 1});
    Node* bob = Box("Bob", {2, 4}, {1, 0.2f}, &kDynamic);
    bob->AddComponent<HingeJoint2D>()->SetAnchor({-0.5f, 0});
    Step();
    Vec2 v = rb->velocity();
    int bodies = world.BodyCount(), colliders = world.ColliderCount(), joints = world.JointCount();
    world.StartFresh();
    EXPECT_EQ(world.BodyCount(), bodies);
    EXPECT_EQ(world.ColliderCount(), colliders);
    EXPECT_EQ(world.JointCount(), joints);
    EXPECT_EQ(rb->velocity(), v);
    Step(100);
    EXPECT_LT(ball->position().y, 0.5f) << "it fell onto the ground";
    EXPECT_GT(ball->position().y, 0.0f) << "and the ground held it";
    EXPECT_NEAR(bob->GetComponent<RigidBody2D>()->GetRelativePoint({-0.5f, 0}).x, 1.5f, 0.02f) << "still hinged";
}

}  // namespace physics_test
