#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/BoxingHand.h"
#include "game/objects/LaunchPath.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/SpringBar.h"
#include "game/objects/SpringCompress.h"
#include "game/objects/SpringController.h"
#include "game/objects/SpringGround.h"
#include "game/objects/SpringPad.h"

namespace kegloop::testing {
namespace {

using engine::RigidBody2D;

// Writes down a body's pose at the start of every physics step (after the step before).
class StepRecorder : public engine::Component {
    ENGINE_COMPONENT(StepRecorder)
public:
    engine::Ref<RigidBody2D> body;
    std::vector<Vec2> positions;
    std::vector<float> rotations;
    void FixedUpdate() override {
        if (!body) return;
        positions.push_back(body->position());
        rotations.push_back(body->rotation());
    }
};

// The step rule on paper: a request is carried out in the physics step after the routine
// next waits, and the point read right after a request is the one before it. The first wait
// comes outside a step (the routine starts from a message or a call), so the first physics
// step falls after the second request.
struct PathModel {
    Vec2 body;
    Vec2 pending;
    bool hasPending = false;
    int waits = 0;
    std::vector<Vec2> after;   // the body after each physics step

    void Wait() {
        if (waits++ == 0) return;
        Physics();
    }
    void Physics() {
        if (hasPending) body = pending;
        hasPending = false;
        after.push_back(body);
    }
    void Phase(Vec2 target, LaunchRule rule, float force) {
        Vec2 current = body;
        while (Vec2::Distance(current, target) > kLaunchEndDistance) {
            pending = NextLaunchPoint(current, target, rule, force);
            hasPending = true;
            current = body;
            Wait();
        }
    }
};

struct Pad {
    SpringPad* pad;
    RigidBody2D* plate;
    StepRecorder* rec;
};

// A pad at `pos` turned `rotation` degrees: its trigger over the plate at rest (local y 0.35).
Pad MakePad(ObjectScene& s, Vec2 pos, float rotation, float force) {
    Node* root = s.scene.CreateNode("Spring pad");
    root->SetLocalPosition(Vec3(pos, 0));
    root->SetLocalRotation(rotation);
    auto* trigger = root->AddComponent<engine::BoxCollider2D>();
    trigger->SetSize({1, 0.4f});
    trigger->SetOffset({0, 0.62f});
    trigger->SetIsTrigger(true);
    Node* plate = s.scene.CreateNode("Plate", root);
    plate->SetLocalPosition({0, 0.35f, 0});
    auto* rb = plate->AddComponent<RigidBody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    plate->AddComponent<engine::BoxCollider2D>()->SetSize({1.1f, 0.12f});
    auto* pad = root->AddComponent<SpringPad>();
    pad->padRB = rb;
    pad->force = force;
    pad->bounceSFXs = {ObjectScene::Clip("sound/test/bounce.json")};
    auto* rec = root->AddComponent<StepRecorder>();
    rec->body = rb;
    return {pad, rb, rec};
}

// The whole path, step by step, as the rule on paper gives it: shoot 0.739 up the pad's
// axis at most `force` a move, ease back to within 0.04, dip to 0.2 under rest, ease back,
// end exactly at rest and ready. Moves come every other step (the position read right
// after a request is the one before it).
TEST(SpringPadPath, ShootsUpItsAxisEasesBackDipsAndSettlesExactlyAtRest) {
    struct Case {
        float rotation, force;
    } cases[] = {{0, 0.3f}, {0, 1}, {-30, 0.25f}};
    for (const Case& c : cases) {
        ObjectScene s;
        Pad p = MakePad(s, {1, -2}, c.rotation, c.force);
        s.Frame();
        const Vec2 rest = p.plate->position();
        const Vec2 up = UpAxis(p.pad->node());
        p.rec->positions.clear();
        p.pad->canLaunch = false;
        p.pad->Launch(nullptr);

        PathModel m;
        m.body = rest;
        m.Phase(rest + up * SpringPad::kShoot, LaunchRule::Advance, c.force);
        m.Phase(rest, LaunchRule::Ease, c.force);
        m.Phase(rest - up * SpringPad::kDip, LaunchRule::Ease, c.force);
        m.Phase(rest, LaunchRule::Ease, c.force);
        m.pending = rest;
        m.hasPending = true;
        m.Physics();

        for (int i = 0; i < 200 && !p.pad->canLaunch; ++i) s.Frame();
        s.Frames(2);
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " force " << c.force);
        EXPECT_TRUE(p.pad->canLaunch);
        // The recorder sees the pose at the start of each step: at rest, then after each step.
        ASSERT_GE(p.rec->positions.size(), m.after.size() + 1);
        EXPECT_EQ(p.rec->positions[0], rest);
        float highest = 0, lowest = 0;
        for (size_t i = 0; i < m.after.size(); ++i) {
            Vec2 got = p.rec->positions[i + 1];
            EXPECT_NEAR(got.x, m.after[i].x, 1e-4f) << "step " << i;
            EXPECT_NEAR(got.y, m.after[i].y, 1e-4f) << "step " << i;
            float along = Vec2::Dot(got - rest, up);
            highest = std::max(highest, along);
            lowest = std::min(lowest, along);
            Vec2 before = p.rec->positions[i];
            if (highest < SpringPad::kShoot - 1e-4f)   // shooting: at most `force` a move
                EXPECT_LE(Vec2::Distance(got, before), c.force + 1e-4f) << "step " << i;
            if (i > 0 && Vec2::Distance(before, p.rec->positions[i - 1]) > 1e-6f)
                EXPECT_LT(Vec2::Distance(got, before), 1e-6f) << "two moves in a row at step " << i;
        }
        EXPECT_NEAR(highest, SpringPad::kShoot, 1e-4f);
        EXPECT_LE(lowest, -SpringPad::kDip + kLaunchEndDistance);
        EXPECT_GE(lowest, -SpringPad::kDip - 1e-4f);
        EXPECT_EQ(p.rec->positions.back(), rest);
        EXPECT_EQ(ObjectScene::Played("sound/test/bounce.json"), 1);
        EXPECT_EQ(s.EffectCount(EffectType::Impact), 1);
    }
}

TEST(SpringPadPath, ThrowsOnlyDynamicBodiesThatAreNotItsOwnNorADeadBall) {
    ObjectScene s;
    Pad p = MakePad(s, {0, 0}, 0, 0.2f);
    Node* box = s.Box("Box", {5, 0}, {0.5f, 0.5f}, "Block", 1, 0);
    Node* still = s.Box("Still", {7, 0}, {0.5f, 0.5f});
    still->GetComponent<RigidBody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    Node* live = s.Ball("Live ball", {9, 0}, 0);
    live->AddComponent<BowlingBall>();
    Node* dead = s.Ball("Dead ball", {11, 0}, 0);
    dead->AddComponent<BowlingBall>()->isDead = true;
    s.Frame();
    EXPECT_TRUE(p.pad->CanThrow(box->GetComponent<RigidBody2D>()));
    EXPECT_TRUE(p.pad->CanThrow(live->GetComponent<RigidBody2D>()));
    EXPECT_FALSE(p.pad->CanThrow(p.plate));
    EXPECT_FALSE(p.pad->CanThrow(still->GetComponent<RigidBody2D>()));
    EXPECT_FALSE(p.pad->CanThrow(dead->GetComponent<RigidBody2D>()));
    EXPECT_FALSE(p.pad->CanThrow(nullptr));
    // A dead ball lying on the pad is left there.
    dead->GetComponent<RigidBody2D>()->SetPosition({0, 0.95f});
    s.Frames(10);
    EXPECT_TRUE(p.pad->canLaunch);
    EXPECT_EQ(s.EffectCount(EffectType::Impact), 0);
}

// A slow pad lifts a box and lets it down again: still in the trigger when the pad is
// ready, it goes up again on the next step.
TEST(SpringPadPath, WhatStaysOnThePadIsLaunchedAgainAsSoonAsItHasSettled) {
    ObjectScene s;
    Pad p = MakePad(s, {0, 0}, 0, 0.01f);
    s.Box("Box", {0, 0.67f}, {0.5f, 0.5f}, "Block", 1, 1);
    int launches = 0, readySteps = 0, gapWhenRelaunched = -1;
    bool wasReady = true;
    for (int f = 0; f < 900 && launches < 3; ++f) {
        s.Frame();
        int now = s.EffectCount(EffectType::Impact);
        if (now > launches) {
            if (launches > 0 && gapWhenRelaunched < 0) gapWhenRelaunched = readySteps;
            launches = now;
        }
        readySteps = p.pad->canLaunch ? (wasReady ? readySteps + 1 : 1) : 0;
        wasReady = p.pad->canLaunch;
    }
    EXPECT_GE(launches, 2);
    EXPECT_LE(gapWhenRelaunched, 1) << "frames the pad stood ready with the box on it";
}

struct Glove {
    BoxingHand* hand;
    RigidBody2D* glove;
    engine::MeshRenderer* light;
};

// A glove at `b` punching along +x (turned -90°), resting 1.8 out; its light has two materials.
Glove MakeGlove(ObjectScene& s, Vec2 b, float force) {
    Node* root = s.scene.CreateNode("Boxing glove");
    root->SetLocalPosition(Vec3(b, 0));
    root->SetLocalRotation(-90);
    auto* reach = root->AddComponent<engine::BoxCollider2D>();
    reach->SetSize({0.7f, 0.2f});
    reach->SetOffset({0, 2.1f});
    reach->SetIsTrigger(true);
    Node* g = s.scene.CreateNode("Glove", root);
    g->SetLocalPosition({0, 1.8f, 0});
    auto* rb = g->AddComponent<RigidBody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    g->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.5f});
    Node* l = s.scene.CreateNode("Light", g);
    auto* light = l->AddComponent<engine::MeshRenderer>();
    light->material(0).color = engine::Color::Hex(0x777777);
    light->material(1).color = engine::Color::Hex(0x123456);
    auto* hand = root->AddComponent<BoxingHand>();
    hand->handRB = rb;
    hand->force = force;
    hand->renderer = light;
    hand->disableMaterial.color = engine::Color::Hex(0x333333);
    hand->enableMaterial.color = engine::Color::Hex(0xff3030);
    hand->bounceSFXs = {ObjectScene::Clip("sound/test/punch.json")};
    return {hand, rb, light};
}

TEST(BoxingGlove, EachPunchWindsBackToTheSamePointPunchesOutAndStaysOut) {
    ObjectScene s;
    Glove g = MakeGlove(s, {-2, 1}, 0.3f);
    Node* ball = s.Ball("Ball", {0.4f, 1}, 0);
    s.Frame();
    const Vec2 b{-2, 1}, up{1, 0};
    for (Vec2 before : {Vec2{-0.2f, 1}, Vec2{-1.9f, 0.7f}}) {   // wherever the glove was
        g.glove->SetPosition(before);
        ball->GetComponent<RigidBody2D>()->SetVelocity({-3, 2});
        g.hand->OnTriggerEnter2D(*ball->GetComponent<engine::CircleCollider2D>());
        EXPECT_FALSE(g.hand->canLaunch);
        EXPECT_EQ(g.hand->currentRB.Get(), nullptr);
        EXPECT_EQ(ball->GetComponent<RigidBody2D>()->velocity(), (Vec2{0, 0}));
        EXPECT_NEAR(g.glove->position().x, b.x + 0.87f, 1e-4f);   // wound back at once
        EXPECT_NEAR(g.glove->position().y, b.y, 1e-4f);
        float farthest = 0;
        Vec2 last = g.glove->position();
        for (int f = 0; f < 60; ++f) {
            s.Frame();
            Vec2 now = g.glove->position();
            EXPECT_LE(Vec2::Distance(now, last), 2 * 0.3f + 1e-4f);   // two steps in some frames
            last = now;
            farthest = std::max(farthest, Vec2::Dot(now - b, up));
        }
        EXPECT_NEAR(farthest, 1.90f, 1e-4f);
        EXPECT_NEAR(Vec2::Dot(g.glove->position() - b, up), 1.80f, kLaunchEndDistance);
        g.hand->ResetLaunch();
    }
    EXPECT_EQ(ObjectScene::Played("sound/test/punch.json"), 2);
}

TEST(BoxingGlove, OnlyABallStartsAPunchAndOnlyWhenReady) {
    ObjectScene s;
    Glove g = MakeGlove(s, {0, 0}, 0.3f);
    Node* box = s.Box("Box", {3, 0}, {0.5f, 0.5f}, "Block", 1, 0);
    Node* ball = s.Ball("Ball", {5, 0}, 0);
    s.Frame();
    g.hand->OnTriggerEnter2D(*box->GetComponent<engine::BoxCollider2D>());
    EXPECT_TRUE(g.hand->canLaunch);
    g.hand->canLaunch = false;
    g.hand->OnTriggerEnter2D(*ball->GetComponent<engine::CircleCollider2D>());
    EXPECT_EQ(s.EffectCount(EffectType::Impact), 0);
}

// The light: three materials (the cuff's second kept, the third empty), off, on for 0.2 s, off.
TEST(BoxingGlove, TheLightFlashesOnTheFirstMaterialAndKeepsTheOthers) {
    ObjectScene s;
    Glove g = MakeGlove(s, {0, 0}, 0.3f);
    Node* ball = s.Ball("Ball", {2.4f, 0}, 0);
    s.Frame();
    g.hand->OnTriggerEnter2D(*ball->GetComponent<engine::CircleCollider2D>());
    int f = 0;
    while (g.light->MaterialCount() < 3 && f++ < 120) s.Frame();
    ASSERT_EQ(g.light->MaterialCount(), 3);
    EXPECT_EQ(g.light->sharedMaterial(0)->color, engine::Color::Hex(0x333333));
    EXPECT_EQ(g.light->sharedMaterial(1)->color, engine::Color::Hex(0x123456));
    EXPECT_EQ(g.light->sharedMaterial(2)->color, engine::Color::White());
    s.Frames(7);    // past 0.1 s
    EXPECT_EQ(g.light->sharedMaterial(0)->color, engine::Color::Hex(0xff3030));
    s.Frames(12);   // past 0.3 s
    EXPECT_EQ(g.light->sharedMaterial(0)->color, engine::Color::Hex(0x333333));
}

// Ready again by the animation's ResetLaunch; a glove whose animation has no such event
// gets ready on its own a while after the punch, with one warning.
TEST(BoxingGlove, AGloveWithoutTheResetEventIsReadyAgainAfterAWhile) {
    ObjectScene s;
    Glove g = MakeGlove(s, {0, 0}, 0.3f);
    Node* ball = s.Ball("Ball", {2.4f, 0}, 0);
    s.Frame();
    engine::Log::Capture log;
    auto* cc = ball->GetComponent<engine::CircleCollider2D>();
    g.hand->OnTriggerEnter2D(*cc);
    s.Frames(int(BoxingHand::kReadyFallback * 60) - 6);
    EXPECT_FALSE(g.hand->canLaunch);
    s.Frames(8);
    EXPECT_TRUE(g.hand->canLaunch);
    EXPECT_TRUE(log.Contains("ResetLaunch"));
    // Made ready in time by the animation: no warning, and an old fallback does not cut in.
    g.hand->OnTriggerEnter2D(*cc);
    s.Frames(30);
    g.hand->ResetLaunch();
    g.hand->OnTriggerEnter2D(*cc);
    s.Frames(int(BoxingHand::kReadyFallback * 60) - 40);
    EXPECT_FALSE(g.hand->canLaunch);
    EXPECT_EQ(log.Count("ResetLaunch"), 1);
}

struct Bar {
    SpringBar* bar;
    RigidBody2D* rb;
    StepRecorder* rec;
};

Bar MakeBar(ObjectScene& s, float rotation, float scaleX) {
    Node* n = s.scene.CreateNode("Spring bar");
    n->SetLocalRotation(rotation);
    n->SetLocalScale({scaleX, 1, 1});
    auto* rb = n->AddComponent<RigidBody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* board = n->AddComponent<engine::BoxCollider2D>();
    board->SetSize({2, 0.2f});
    board->SetOffset({-1, 0});
    auto* bar = n->AddComponent<SpringBar>();
    auto* rec = n->AddComponent<StepRecorder>();
    rec->body = rb;
    return {bar, rb, rec};
}

// 0.4° a step for 75 steps from where it was placed, then back there at once; a mirrored
// bar bends the other way, and a ball landing during the bend does not restart it.
TEST(SpringBarBend, BendsPointFourDegreesAStepFor75StepsFromItsStartAngleThenSnapsBack) {
    struct Case {
        float rotation, scaleX, sign;
    } cases[] = {{0, 1, 1}, {0, -1, -1}, {12, 1, 1}};
    for (const Case& c : cases) {
        ObjectScene s;
        Bar b = MakeBar(s, c.rotation, c.scaleX);
        Node* ball = s.Ball("Ball", {-1, 2}, 0);
        s.Frame();
        engine::Log::Capture log;
        auto* cc = ball->GetComponent<engine::CircleCollider2D>();
        b.bar->OnTriggerEnter2D(*cc);
        EXPECT_TRUE(b.bar->isPushing);
        b.rec->rotations.clear();
        s.Frames(30);
        b.bar->OnTriggerEnter2D(*cc);   // ignored
        s.Frames(90);
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " scale x " << c.scaleX);
        EXPECT_FALSE(b.bar->isPushing);
        EXPECT_EQ(b.bar->flip, int(c.sign));
        const auto& r = b.rec->rotations;
        // r[0] is the pose before the first bending step; then 75 steps of 0.4°, then the snap.
        ASSERT_GT(r.size(), 78u);
        EXPECT_NEAR(r[0], c.rotation, 1e-3f);
        for (int i = 1; i <= 75; ++i) EXPECT_NEAR(r[size_t(i)] - c.rotation, c.sign * 0.4f * float(i), 1e-3f) << i;
        EXPECT_NEAR(r[76], c.rotation, 1e-3f);
        EXPECT_NEAR(r.back(), c.rotation, 1e-3f);
        EXPECT_EQ(log.Count(engine::LogLevel::Info), 75);
    }
}

TEST(SpringCompressScale, TheCoilFollowsThePadsLocalHeight) {
    struct Case {
        float y, scaleY;
    } cases[] = {{1.5f, 0.9f}, {0, 0.2f}, {0.75f, 0.55f}};
    for (const Case& c : cases) {
        ObjectScene s;
        Node* root = s.scene.CreateNode("Pad");
        Node* coil = s.scene.CreateNode("Coil", root);
        Node* plate = s.scene.CreateNode("Plate", root);
        plate->SetLocalPosition({0, c.y, 0});
        auto* sc = root->AddComponent<SpringCompress>();
        sc->spring = coil;
        sc->ground = plate;
        s.Frame();
        EXPECT_NEAR(coil->localScale().x, 0.3f, 1e-6f) << c.y;
        EXPECT_NEAR(coil->localScale().y, c.scaleY, 1e-5f) << c.y;
        EXPECT_EQ(coil->localScale().z, 1) << c.y;
        EXPECT_NEAR(sc->percent, c.y / 1.5f, 1e-6f);
    }
}

TEST(SpringParts, ASpringSoundsAndAnimatesItsParentOnAnyHitAndTheMarkerNotesOneBox) {
    ObjectScene s;
    s.sound->spring = ObjectScene::Clip("sound/test/spring.json");
    Node* parent = s.scene.CreateNode("Launcher");
    auto* ani = parent->AddComponent<engine::Animator>();
    ani->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(
        R"({"parameters": {"Active": "trigger"}, "states": {"Idle": null, "Wobble": {"clip": {"length": 0.3, "tracks": []}}},
            "transitions": [{"from": "Idle", "to": "Wobble", "when": "Active"}]})"), "test", "test.json"));
    Node* coil = s.Box("Coil", {0, 0}, {0.4f, 0.4f}, "Untagged", 1, 0, parent);
    auto* sc = coil->AddComponent<SpringController>();
    auto* marker = coil->AddComponent<SpringGround>();
    Node* box = s.Box("Box", {3, 0}, {0.4f, 0.4f}, "Box", 1, 0);
    Node* ball = s.Ball("Ball", {5, 0}, 0);
    s.Frame();
    EXPECT_EQ(sc->ani.Get(), ani);
    engine::Log::Capture log;
    sc->OnCollisionEnter2D(Hit(ball, {1, 0}, {0, 0}));
    s.Frame();
    EXPECT_EQ(ObjectScene::Played("sound/test/spring.json"), 1);
    EXPECT_TRUE(ani->IsInState("Wobble"));
    marker->OnCollisionEnter2D(Hit(ball, {1, 0}, {0, 0}));
    EXPECT_FALSE(marker->isActive);
    marker->OnCollisionEnter2D(Hit(box, {1, 0}, {0, 0}));
    marker->OnCollisionEnter2D(Hit(box, {1, 0}, {0, 0}));
    EXPECT_TRUE(marker->isActive);
    EXPECT_EQ(log.Count("Spring"), 1);
}

}  // namespace
}  // namespace kegloop::testing
