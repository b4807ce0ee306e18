#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/render/MeshRenderer.h"
#include "game/objects/MoveTrackingPoint.h"
#include "game/objects/MoveablePlatform.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/RotateAroundObj.h"
#include "game/objects/RotateLimitAngle.h"
#include "game/objects/RotateMySelf.h"
#include "game/objects/ScrollTexture.h"
#include "game/objects/TouchMove.h"

namespace kegloop::testing {
namespace {

class MoverTest : public ::testing::Test {
protected:
    ObjectScene s;

    // A kinematic box; waypoint children under a holder at `holderAt`.
    Node* Platform(Vec2 at) {
        Node* n = s.Box("Platform", at, {2, 0.3f}, "Ground", 1, 0);
        n->GetComponent<engine::RigidBody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        return n;
    }
    Node* Holder(Vec2 holderAt, std::vector<Vec2> points) {
        Node* h = s.scene.CreateNode("Waypoints");
        h->SetLocalPosition(Vec3(holderAt, 0));
        for (Vec2 p : points) s.scene.CreateNode("Point", h)->SetLocalPosition(Vec3(p, 0));
        return h;
    }
    std::vector<Node*> Points(std::vector<Vec2> at) {
        std::vector<Node*> out;
        for (Vec2 p : at) {
            out.push_back(s.scene.CreateNode("Point"));
            out.back()->SetLocalPosition(Vec3(p, 0));
        }
        return out;
    }
};

// A (start) → B → C → B → A → B: no pause at the ends, at most `speed` a physics step.
TEST_F(MoverTest, PlatformShuttlesThroughItsWaypointsAtMostSpeedPerStep) {
    Node* n = Platform({0, 0});
    auto* p = n->AddComponent<MoveablePlatform>();
    p->speed = 0.1f;   // 5 units a second
    p->wayPointHolder = Holder({1, 0}, {{0, 0}, {1, 1}});   // B (1, 0), C (2, 1)
    std::vector<int> visits;
    Vec2 last = n->position().xy();
    float most = 0;
    for (int i = 0; i < 400 && visits.size() < 6; ++i) {
        s.Frame();
        Vec2 now = n->position().xy();
        most = std::max(most, Vec2::Distance(now, last));
        last = now;
        if (!visits.empty() && visits.back() != p->count)   // reached the one it was heading for
            EXPECT_LE(Vec2::Distance(now, p->wayPoints[size_t(visits.back())].xy()), MoveablePlatform::kArrival);
        if (visits.empty() || visits.back() != p->count) visits.push_back(p->count);
    }
    // `count` is the waypoint being approached; it starts on A, reached at once.
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 1, 0, 1}));
    // A frame holds up to two steps of 0.02 s.
    EXPECT_LE(most, 2 * p->speed + 1e-4f);
    EXPECT_GT(most, p->speed * 0.9f);
}


// A kinematic platform carries a crate resting on it; a holder without children leaves it put.
TEST_F(MoverTest, PlatformCarriesABallOnItAndStaysWithoutWaypoints) {
    struct Case {
        bool waypoints;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        SCOPED_TRACE(c.waypoints);
        Node* n = fresh.Box("Platform", {0, 0}, {3, 0.3f}, "Ground", 1, 0);
        n->GetComponent<engine::RigidBody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* p = n->AddComponent<MoveablePlatform>();
        p->speed = 0.04f;   // 2 units a second
        Node* h = fresh.scene.CreateNode("Waypoints");
        if (c.waypoints) fresh.scene.CreateNode("Point", h)->SetLocalPosition({3, 0, 0});
        p->wayPointHolder = h;
        Node* crate = fresh.Box("Crate", {0, 0.41f}, {0.5f, 0.5f});
        crate->GetComponent<engine::BoxCollider2D>()->SetFriction(1);
        n->GetComponent<engine::BoxCollider2D>()->SetFriction(1);
        fresh.Frames(60);
        EXPECT_EQ(p->canMove, c.waypoints);
        if (c.waypoints) {
            EXPECT_NEAR(n->position().x, 2, 0.05f);
            EXPECT_GT(crate->position().x, 1.6f);   // carried along (it slips a little as the platform starts)
        } else {
            EXPECT_EQ(n->position().x, 0);
        }
    }
}

class TouchMoveTest : public MoverTest {
protected:
    Node* body = nullptr;
    Node* ball = nullptr;
    TouchMove* mover = nullptr;

    void Make(float con, Node* carried = nullptr) {
        body = Platform({0, 0});
        mover = body->AddComponent<TouchMove>();
        mover->speed = 3;
        mover->con = con;
        mover->carriedObject = carried;
        mover->wayPointHolder = Holder({0, 0}, {{3, 0}, {3, 3}, {0, 3}});
        ball = s.Ball("Ball", {-5, 5}, 0);
        s.Frame();
    }
    void Touch() { mover->OnCollisionEnter2D(Hit(ball, {0, -1}, {0, 0.15f})); }
    // Frames in a row (from now) in which the body still moved, up to `most`.
    int FramesMoving(int most) {
        int moving = 0;
        Vec2 last = body->position().xy();
        for (int i = 0; i < most; ++i) {
            s.Frame();
            Vec2 now = body->position().xy();
            if (Vec2::Distance(now, last) > 1e-5f) moving = i + 1;
            last = now;
        }
        return moving;
    }
    static int Targets(engine::Scene& scene) {
        int n = 0;
        for (auto& c : scene.root().children()) n += c->name() == "_target";
        return n;
    }
};

// speed 3 × con 2 × 0.5 = 3 s of travel after the first touch; later touches change nothing.
TEST_F(TouchMoveTest, FollowsItsPathForSpeedTimesConTimesHalfSecondsThenFreezes) {
    Make(2);
    EXPECT_EQ(FramesMoving(30), 0);   // nothing until a ball touches it
    Touch();
    int moving = FramesMoving(240);
    EXPECT_GE(moving, 179);
    EXPECT_LE(moving, 182);
    EXPECT_TRUE(mover->GetComponent<engine::RigidBody2D>()->isKinematic());
    Touch();
    EXPECT_EQ(FramesMoving(60), 0);
    EXPECT_EQ(Targets(s.scene), 1);
}

TEST_F(TouchMoveTest, WithConZeroItStopsOnTheNextFrame) {
    Make(0);
    Touch();
    Vec2 at = body->position().xy();
    s.Frames(30);
    EXPECT_LE(Vec2::Distance(body->position().xy(), at), 2 * 3 * 0.02f + 1e-4f);
}

TEST_F(TouchMoveTest, ACarriedObjectKeepsItsOffsetToTheBody) {
    Node* lamp = s.scene.CreateNode("Lamp");
    lamp->SetLocalPosition({0.5f, 1, 0});
    Make(4, lamp);
    Touch();
    for (int i = 0; i < 90; ++i) {
        s.Frame();
        Vec2 d = lamp->position().xy() - body->position().xy();
        ASSERT_NEAR(d.x, 0.5f, 1e-4f) << "frame " << i;
        ASSERT_NEAR(d.y, 1, 1e-4f) << "frame " << i;
    }
    EXPECT_GT(body->position().xy().Length(), 0.5f);
}

// The path starts in the frame it is asked for when the clock runs; held while it is
// stopped, it starts in the first frame the clock runs again.
TEST_F(TouchMoveTest, WakeChecksTheTimeScaleInTheFrameItIsAsked) {
    Make(10);
    Touch();
    EXPECT_TRUE(engine::Tween::IsActive(mover->t));

    ObjectScene paused;
    body = paused.Box("Platform", {0, 0}, {2, 0.3f}, "Ground", 1, 0);
    mover = body->AddComponent<TouchMove>();
    Node* h = paused.scene.CreateNode("Waypoints");
    paused.scene.CreateNode("Point", h)->SetLocalPosition({3, 0, 0});
    mover->wayPointHolder = h;
    mover->con = 10;
    paused.Frame();
    engine::Time::SetTimeScale(0);
    mover->Active();
    paused.Frame();
    EXPECT_FALSE(engine::Tween::IsActive(mover->t));
    engine::Time::SetTimeScale(1);
    paused.Frame();
    EXPECT_TRUE(engine::Tween::IsActive(mover->t));
}

// The path's runner sits at the scene's root; it goes when the mover does.
TEST_F(TouchMoveTest, TheRunnerGoesWithTheMover) {
    Make(2);
    Touch();
    s.Frames(2);
    EXPECT_EQ(Targets(s.scene), 1);
    s.scene.Destroy(body);
    s.Frames(2);
    EXPECT_EQ(Targets(s.scene), 0);
}

TEST_F(MoverTest, TrackingPointVisitsItsPointsRoundOrBackAndForth) {
    struct Case {
        bool loop;
        int points;
        std::vector<int> visits;
    } cases[] = {{false, 3, {0, 1, 2, 1, 0, 1}}, {true, 3, {0, 1, 2, 0, 1}}, {false, 1, {0}}, {true, 1, {0}}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << ", " << c.points << " points");
        Node* n = fresh.scene.CreateNode("Bird");
        n->SetLocalPosition({-1, 0, 0});
        auto* m = n->AddComponent<MoveTrackingPoint>();
        m->loop = c.loop;
        m->speed = 6;
        Vec2 at[] = {{0, 0}, {1, 0}, {1, 1}};
        for (int i = 0; i < c.points; ++i) {
            Node* p = fresh.scene.CreateNode("Point");
            p->SetLocalPosition(Vec3(at[i], 0));
            m->poss.emplace_back(p);
        }
        std::vector<int> visits;
        for (int i = 0; i < 200 && visits.size() < c.visits.size() + 1; ++i) {
            fresh.Frame();
            if (visits.empty() || visits.back() != m->curretPosIndex) visits.push_back(m->curretPosIndex);
        }
        visits.resize(std::min(visits.size(), c.visits.size()));
        EXPECT_EQ(visits, c.visits);
    }
}

// From 30 down to -30 and back at `speed` degrees a second, overshooting by at most a
// step, whichever axis it swings about.
TEST_F(MoverTest, LimitAngleSwingsBetweenItsLimitsAboutItsAxis) {
    for (Vec3 axis : {Vec3{0, 0, 1}, Vec3{0, 1, 0}}) {
        ObjectScene fresh;
        SCOPED_TRACE(axis.z);
        Node* n = fresh.scene.CreateNode("Gate");
        auto* r = n->AddComponent<RotateLimitAngle>();
        r->angle1 = 30;
        r->angle2 = -30;
        r->speed = 60;
        r->angleVector = axis;
        fresh.Frame();
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 150; ++i) {   // 2.5 s: down, up, part way down again
            fresh.Frame();
            Vec3 e = n->localEulerAngles();
            float a = axis.z != 0 ? e.z : e.y;
            lo = std::min(lo, a);
            if (i > 60) hi = std::max(hi, a);
        }
        float step = 60 / 60.0f;
        EXPECT_LE(lo, -30);
        EXPECT_GE(lo, -30 - step - 1e-3f);
        EXPECT_GE(hi, 30);
        EXPECT_LE(hi, 30 + step + 1e-3f);
    }
}

TEST_F(MoverTest, SpinTurnsAtSpeedAndShowsItsMarkerOnlyWhenOn) {
    for (float speed : {0.0f, 120.0f}) {
        ObjectScene fresh;
        SCOPED_TRACE(speed);
        Node* n = fresh.scene.CreateNode("Fan");
        Node* marker = fresh.scene.CreateNode("Spin", n);
        auto* r = n->AddComponent<RotateMySelf>();
        r->speed = speed;
        r->rotateTrans = marker;
        fresh.Frames(60);
        EXPECT_NEAR(n->localRotation(), speed, 0.01f);
        EXPECT_EQ(marker->activeSelf(), speed != 0);
    }
}

// Round the centre at `speed` degrees a second, turning with it; with a kinematic body it
// moves the body each physics step instead, so it pushes what it meets.
TEST_F(MoverTest, OrbitCirclesItsCentreByTransformOrByBody) {
    for (bool body : {false, true}) {
        ObjectScene fresh;
        SCOPED_TRACE(body);
        Node* centre = fresh.scene.CreateNode("Centre");
        centre->SetLocalPosition({1, 1, 0});
        Node* n = fresh.scene.CreateNode("Moon");
        n->SetLocalPosition({3, 1, 0});
        if (body) {
            auto* rb = n->AddComponent<engine::RigidBody2D>();
            rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
            n->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
        }
        auto* r = n->AddComponent<RotateAroundObj>();
        r->targetPos = centre;
        r->speed = 90;
        fresh.Frames(60);
        EXPECT_NEAR(n->position().x, 1, 0.05f);
        EXPECT_NEAR(n->position().y, 3, 0.05f);
        EXPECT_NEAR(n->rotation(), 90, 0.5f);
    }
}

TEST_F(MoverTest, ScrollTextureDriftsOrSwaysTheMaterialsOffset) {
    struct Case {
        bool loop;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        SCOPED_TRACE(c.loop);
        Node* n = fresh.scene.CreateNode("Belt");
        auto* mesh = n->AddComponent<engine::MeshRenderer>();
        mesh->polygon = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->material().textureOffset = {0.25f, 0};
        auto* st = n->AddComponent<ScrollTexture>();
        st->isLoop = c.loop;
        float lo = 1e9f, hi = -1e9f, last = 1;
        float most = 0;
        fresh.Frame();
        size_t routines = fresh.scene.routines().RunningCount();   // one drift loop, not one more a frame
        last = mesh->material().GetVector("_Offset").x;
        for (int i = 1; i < 60; ++i) {
            fresh.Frame();
            ASSERT_EQ(fresh.scene.routines().RunningCount(), routines);
            float x = mesh->material().GetVector("_Offset").x;
            most = std::max(most, std::abs(x - last));
            last = x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        EXPECT_NEAR(most, 0.01f, 1e-4f);
        if (c.loop) {
            EXPECT_GE(lo, 0.89f - 1e-4f);
            EXPECT_LE(hi, 1.11f + 1e-4f);
            EXPECT_LT(lo, 0.91f);
            EXPECT_GT(hi, 1.09f);
        } else {
            EXPECT_NEAR(last, 1.6f, 1e-3f);   // 60 frames of 0.01
            // The mesh draws it on top of its own offset, whole widths dropped.
            EXPECT_NEAR(mesh->material().textureOffset.x, 0.25f + 0.6f, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace kegloop::testing
