#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/Bomb.h"
#include "game/objects/Cannon.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/Pin.h"
#include "game/objects/TNT.h"

namespace kegloop::testing {
namespace {

using engine::RigidBody2D;

RigidBody2D* Body(Node* n) { return n->GetComponent<RigidBody2D>(); }

// A bomb out of gravity, so only the test moves it.
Bomb* MakeBomb(ObjectScene& s, const std::string& name, Vec2 pos, float mass = 1, Node* parent = nullptr) {
    Node* n = s.scene.CreateNode(name, parent);
    n->SetTag("Bomb");
    n->SetLocalPosition(Vec3(pos, 0));
    auto* rb = n->AddComponent<RigidBody2D>();
    rb->SetMass(mass);
    rb->SetGravityScale(0);
    n->AddComponent<engine::CircleCollider2D>()->SetRadius(0.36f);
    auto* b = n->AddComponent<Bomb>();
    b->exlodeSFXs = {ObjectScene::Clip("sound/test/blast.json")};
    b->impactSFXs = {ObjectScene::Clip("sound/test/clunk.json")};
    return b;
}

Pin* MakePin(ObjectScene& s, Vec2 pos) {
    Node* n = s.Box("Pin", pos, {0.4f, 1.1f}, "Pin", 1, 0);
    n->AddComponent<engine::PolygonCollider2D>();
    return n->AddComponent<Pin>();
}

// Strict energies: the bomb's own mass sounds a hit (E1 > 300), the ball's sets it off (E2 > 5).
TEST(BombImpact, OwnMassSoundsTheHitAndTheBallsMassSetsItOffBothStrictly) {
    struct Case {
        float bombMass, ballMass, speed;
        bool loud, explodes;
    } cases[] = {
        {1, 1, 3.0f, false, false},      // E2 4.5: a shake only
        {1, 1, 3.2f, false, true},       // E2 5.12
        {2, 0.01f, 17.3f, false, false}, // E1 299.3
        {2, 0.01f, 17.4f, true, false},  // E1 302.8 sounds; the light ball's E2 is 1.5
        {3, 3, 1.8f, false, false},      // a level's 3 kg ball: E2 4.86
        {3, 3, 1.9f, false, true},       // E2 5.4
    };
    for (const Case& c : cases) {
        ObjectScene s;
        Bomb* bomb = MakeBomb(s, "Bomb", {0, 0}, c.bombMass);
        Node* ball = s.Ball("Ball", {3, 0}, 0);
        Body(ball)->SetMass(c.ballMass);
        s.Frame();
        bomb->OnCollisionEnter2D(Hit(ball, {c.speed, 0}, {0.4f, 0}));
        SCOPED_TRACE(::testing::Message() << "bomb " << c.bombMass << " ball " << c.ballMass << " speed " << c.speed);
        EXPECT_EQ(bomb->HasExploded(), c.explodes);
        EXPECT_EQ(ObjectScene::Played("sound/test/clunk.json"), c.loud ? 1 : 0);
        EXPECT_EQ(s.EffectCount(EffectType::Impact), c.loud ? 1 : 0);
        EXPECT_FLOAT_EQ(s.shake->lastPower, 0.2f);   // any ball shakes
    }
}

TEST(BombImpact, OnlyABallSetsItOffOrShakes) {
    ObjectScene s;
    Bomb* bomb = MakeBomb(s, "Bomb", {0, 0});
    Node* block = s.Box("Block", {2, 0}, {0.5f, 0.5f}, "Block", 5, 0);
    s.Frame();
    bomb->OnCollisionEnter2D(Hit(block, {20, 0}, {0.4f, 0}));
    EXPECT_FALSE(bomb->HasExploded());
    EXPECT_FLOAT_EQ(s.shake->lastPower, 0);
}

// Everything a blast meets: pins knocked, the ball thrown 4× the block's impulse, the rope
// segment gone, the block thrown, the second bomb set off a quarter second later; bodies
// outside the radius untouched, each push pointing away from the bomb's world position.
TEST(BombBlast, KnocksThrowsSnapsAndSetsOffWhatIsWithinItsRadius) {
    ObjectScene s;
    Node* group = s.scene.CreateNode("Moved group");
    group->SetLocalPosition({10, 0, 0});   // the bomb's local position is not where it is
    Bomb* bomb = MakeBomb(s, "Bomb", {0, 0}, 1, group);
    Pin* pinL = MakePin(s, {8.6f, 0});
    Pin* pinR = MakePin(s, {11.5f, 0.2f});
    Node* ball = s.Ball("Ball", {10, 1.5f}, 0);
    Node* block = s.Box("Block", {10, -1.5f}, {0.4f, 0.4f}, "Block", 1, 0);
    Node* far = s.Box("Far", {13, 0}, {0.4f, 0.4f}, "Block", 1, 0);
    Node* segment = s.Box("Segment", {9, 1}, {0.1f, 0.3f}, "Rope", 0.05f, 0);
    Bomb* second = MakeBomb(s, "Second", {11.2f, -1.2f});
    Node* far2 = s.Box("Beyond second", {20, 20}, {0.4f, 0.4f}, "Block", 1, 0);
    s.Frame();
    Body(block)->SetVelocity({0, 3});   // stopped before it is pushed
    engine::Log::Capture log;
    bomb->Explode();

    EXPECT_FALSE(bomb->node().activeSelf());
    EXPECT_TRUE(pinL->isDead);
    EXPECT_TRUE(pinR->isDead);
    EXPECT_EQ(s.map->currentPin, 2);
    EXPECT_FALSE(segment->activeSelf());
    const Vec2 vBall = Body(ball)->velocity(), vBlock = Body(block)->velocity();
    EXPECT_NEAR(vBall.x, 0, 1e-4f);
    EXPECT_NEAR(vBall.y, 4 * 5, 1e-3f);    // impulse 20 on mass 1, straight up from (10, 0)
    EXPECT_NEAR(vBlock.x, 0, 1e-4f);
    EXPECT_NEAR(vBlock.y, -5, 1e-3f);
    EXPECT_LT(Body(&pinL->node())->velocity().x, 0);
    EXPECT_GT(Body(&pinR->node())->velocity().x, 0);
    EXPECT_EQ(Body(far)->velocity().x, 0);
    EXPECT_TRUE(log.Contains("EXPLOEDE : Ball"));
    EXPECT_EQ(ObjectScene::Played("sound/test/blast.json"), 1);
    ASSERT_EQ(s.EffectCount(EffectType::TNTExplode), 1);
    EXPECT_NEAR(s.effects.back().pos.x, 10, 1e-4f);

    // The second bomb goes off 0.25 s later, not before.
    EXPECT_FALSE(second->HasExploded());
    s.Frames(14);   // 0.233 s
    EXPECT_FALSE(second->HasExploded());
    s.Frames(2);
    EXPECT_TRUE(second->HasExploded());
    EXPECT_EQ(s.EffectCount(EffectType::TNTExplode), 2);
    EXPECT_EQ(Body(far2)->velocity().x, 0);
}

TEST(BombBlast, ABodyOnTheCentreIsThrownStraightUp) {
    EXPECT_EQ(BlastDirection({1, 1}, {1, 1}), Vec2(0, 1));
    EXPECT_NEAR(BlastDirection({0, 0}, {3, 4}).x, 0.6f, 1e-6f);
    EXPECT_NEAR(BlastDirection({0, 0}, {3, 4}).y, 0.8f, 1e-6f);
    ObjectScene s;
    Bomb* bomb = MakeBomb(s, "Bomb", {0, 0});
    Node* ball = s.Ball("Ball", {0, 0}, 0);   // overlapping the bomb's very centre
    s.Frame();
    bomb->Explode();
    EXPECT_NEAR(Body(ball)->velocity().y, 20, 1e-3f);
    EXPECT_TRUE(std::isfinite(Body(ball)->velocity().x));
}

// A row of bombs 1.5 apart goes off one every 0.25 s; the third, reached by the first and
// second blasts both, blows once; a bomb fired after it blew stays gone.
TEST(BombChain, GoesOffInOrderAQuarterSecondApartEachBombOnce) {
    ObjectScene s;
    Bomb* a = MakeBomb(s, "A", {0, 0});
    Bomb* b = MakeBomb(s, "B", {1.5f, 0});
    Bomb* c = MakeBomb(s, "C", {1.9f, 0.9f});   // within 2 of both A and B
    Bomb* d = MakeBomb(s, "D", {3.4f, 0});       // only B and C reach it
    s.Frame();
    a->Explode();
    std::vector<int> when(4, -1);
    Bomb* bombs[] = {a, b, c, d};
    for (int f = 0; f <= 40; ++f) {
        for (int i = 0; i < 4; ++i)
            if (when[size_t(i)] < 0 && bombs[i]->HasExploded()) when[size_t(i)] = f;
        s.Frame();
    }
    EXPECT_EQ(when[0], 0);
    EXPECT_EQ(when[1], 15);   // 0.25 s at 60 frames a second
    EXPECT_EQ(when[2], 15);
    EXPECT_EQ(when[3], 30);
    EXPECT_EQ(s.EffectCount(EffectType::TNTExplode), 4);
    c->Explode();
    c->DelayExplode(0.1f);
    s.Frames(10);
    EXPECT_EQ(s.EffectCount(EffectType::TNTExplode), 4);
}

// ---------------------------------------------------------------- TNT

struct Crate {
    TNT* tnt;
    engine::ParticleSystem* ps;
};

// A crate fixed in the world (no body) with its circle, pictures and blast particles.
Crate MakeCrate(ObjectScene& s, const std::string& name, Vec2 pos, bool withAnimator) {
    Node* n = s.scene.CreateNode(name);
    n->SetTag("TNT");
    n->SetLayer(2);
    n->SetLocalPosition(Vec3(pos, 0));
    n->AddComponent<engine::BoxCollider2D>()->SetSize({0.9f, 0.9f});
    auto* circle = n->AddComponent<engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    s.scene.CreateNode("Crate", n);
    s.scene.CreateNode("Handle", n);
    Node* blast = s.scene.CreateNode("Blast", n);
    auto* ps = blast->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->duration = 0.1f;
    ps->bursts = {{0, 60, 1, 0.01f}};
    ps->shape = engine::ParticleShape::Circle;
    ps->shapeRadius = 0.3f;
    ps->startSpeed = {9, 9};
    ps->startLifetime = {0.3f, 0.3f};
    ps->startSize = {0.3f, 0.3f};
    ps->simulationSpace = engine::ParticleSpace::World;
    ps->collision = true;
    ps->collisionMask = ~(1 << 2);
    ps->maxParticles = 80;
    if (withAnimator) {
        auto* ani = n->AddComponent<engine::Animator>();
        ani->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(
            R"({"parameters": {"Active": false}, "entry": "Idle", "states": {"Idle": null,
                 "Arm": {"clip": {"length": 0.5, "tracks": [], "events": [{"t": 0.5, "fn": "Active"}]}}, "Spent": null},
                "transitions": [{"from": "Idle", "to": "Arm", "when": "Active"}, {"from": "Arm", "to": "Spent", "exitTime": 1}]})"),
            "test", "tnt.json"));
    }
    auto* t = n->AddComponent<TNT>();
    t->radius = 1.1f;
    t->maxForce = 150;
    return {t, ps};
}

// Armed by a ball, a crate blows at the end of its arming clip and sets off the crate it
// touches 0.1 s later, which blows at once; the ground under them arms nothing.
TEST(TNTChain, ABallArmsTheClipBlowsItAndTheTouchingCrateFollowsATenthLater) {
    ObjectScene s;
    s.sound->boom = ObjectScene::Clip("sound/test/boom.json");
    Node* ground = s.scene.CreateNode("Ground");
    ground->SetTag("Ground");
    ground->SetLocalPosition({0, -1.0f, 0});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({20, 1.1f});
    Crate a = MakeCrate(s, "A", {0, 0}, true);
    Crate b = MakeCrate(s, "B", {1.0f, 0}, true);
    Crate far = MakeCrate(s, "Far", {4, 0}, true);
    s.Frames(3);
    EXPECT_FALSE(a.tnt->isExploded);
    EXPECT_FALSE(b.tnt->isExploded);
    EXPECT_FLOAT_EQ(a.tnt->collider->radius(), 1.1f);

    Node* ball = s.Ball("Ball", {-1.5f, 0.2f}, 0);
    Body(ball)->SetVelocity({3, 0});
    int armed = -1, blownA = -1, blownB = -1;
    for (int f = 0; f < 80; ++f) {
        s.Frame();
        if (armed < 0 && a.tnt->isExploded) armed = f;
        if (blownA < 0 && a.tnt->HasBlown()) blownA = f;
        if (blownB < 0 && b.tnt->HasBlown()) blownB = f;
    }
    ASSERT_GE(armed, 0);
    EXPECT_NEAR(blownA - armed, 30, 2);        // the 0.5 s clip
    EXPECT_NEAR(blownB - blownA, 6, 1);        // 0.1 s
    EXPECT_FALSE(far.tnt->HasBlown());
    EXPECT_FALSE(b.tnt->anim->IsInState("Arm"));   // set off without arming
    EXPECT_FALSE(a.tnt->bc->enabled());
    EXPECT_FALSE(a.tnt->collider->enabled());
    EXPECT_FALSE(a.tnt->tntSPrite->activeSelf());
    EXPECT_FALSE(a.tnt->handGrip->activeSelf());
    EXPECT_TRUE(a.tnt->ps->node().activeInHierarchy());
    EXPECT_FLOAT_EQ(a.ps->colliderForce, 150);
    EXPECT_EQ(ObjectScene::Played("sound/test/boom.json"), 2);
}

// A crate set off by two neighbours, or set off and then armed, blows once.
TEST(TNTChain, ACrateBlowsOnceHoweverItIsSetOff) {
    ObjectScene s;
    s.sound->boom = ObjectScene::Clip("sound/test/boom.json");
    Crate left = MakeCrate(s, "Left", {-1, 0}, false);
    Crate mid = MakeCrate(s, "Middle", {0, 0}, false);
    Crate right = MakeCrate(s, "Right", {1, 0}, false);
    s.Frame();
    left.tnt->Blow();
    right.tnt->Blow();
    mid.tnt->OnTriggerEnter2D(*s.Ball("Ball", {0, 2}, 0)->GetComponent<engine::Collider2D>());
    s.Frames(20);
    EXPECT_TRUE(mid.tnt->HasBlown());
    EXPECT_EQ(ObjectScene::Played("sound/test/boom.json"), 3);
    mid.tnt->Blow();
    mid.tnt->Active();
    EXPECT_EQ(ObjectScene::Played("sound/test/boom.json"), 3);
}

TEST(TNTBlast, ItsParticlesPushABodyBesideItAway) {
    ObjectScene s;
    Crate c = MakeCrate(s, "Crate", {0, 0}, false);
    Node* ball = s.Ball("Ball", {1.6f, 0}, 0);
    Body(ball)->SetMass(3);
    Node* farBall = s.Ball("Far ball", {-6, 0}, 0);
    s.Frame();
    c.tnt->Blow();
    s.Frames(30);
    EXPECT_GT(Body(ball)->velocity().x, 0.3f);
    EXPECT_NEAR(Body(farBall)->velocity().x, 0, 1e-4f);
}

// ---------------------------------------------------------------- Cannon

struct Gun {
    Cannon* cannon;
    Node* node;
};

Gun MakeCannon(ObjectScene& s, Vec2 pos, float angle) {
    Node* n = s.scene.CreateNode("Cannon");
    n->SetLocalPosition(Vec3(pos, 0));
    auto* trigger = n->AddComponent<engine::BoxCollider2D>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({1, 0.5f});
    trigger->SetOffset({0, 0.85f});
    auto* c = n->AddComponent<Cannon>();
    c->shootAngle = angle;
    c->force = 10;
    c->chargeSFX = ObjectScene::Clip("sound/test/charge.json");
    c->gearSFX = ObjectScene::Clip("sound/test/gear.json");
    c->explodeSFXs = {ObjectScene::Clip("sound/test/shot.json")};
    return {c, n};
}

// -90 at 60 frames a second: 45 clockwise steps of 2 degrees; the body is held at the
// muzzle on every turning frame after the 0.5 s hold, fired 0.25 s after the turn along
// the turned barrel, then 23 steps of 4 degrees back and a snap to zero. 30 turns in 15
// steps, ending before the hold runs down; 0 loads and fires at once.
TEST(CannonShot, TurnsHoldsFiresAlongTheBarrelAndTurnsBack) {
    struct Case {
        float angle;
        int turnFrames, returnFrames;
        Vec2 up;
    } cases[] = {{-90, 45, 23, {1, 0}}, {30, 15, 8, {-0.5f, 0.866f}}, {0, 0, 0, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle);
        ObjectScene s;
        Gun g = MakeCannon(s, {0, 0}, c.angle);
        Node* ball = s.Ball("Ball", {3, 3}, 0);
        s.Frame();
        g.cannon->canShoot = false;
        g.cannon->Shoot(Body(ball));
        // 0.2 s of charge, then one turning step a frame.
        std::vector<float> rot;
        std::vector<Vec2> at;
        int fired = -1;
        for (int f = 0; f < 200 && !g.cannon->canShoot; ++f) {
            s.Frame();
            rot.push_back(g.node->localRotation());
            at.push_back(Body(ball)->position());
            if (fired < 0 && Body(ball)->velocity().Length() > 1) fired = f;
        }
        EXPECT_EQ(ObjectScene::Played("sound/test/charge.json"), 1);
        EXPECT_EQ(ObjectScene::Played("sound/test/shot.json"), 1);
        EXPECT_TRUE(g.cannon->canShoot);
        EXPECT_EQ(g.node->localRotation(), 0);
        // The extreme of the turn.
        float extreme = 0;
        for (float r : rot) extreme = std::fabs(r) > std::fabs(extreme) ? r : extreme;
        EXPECT_NEAR(extreme, c.angle, 1e-3f);
        // Frames on which the barrel turned by 2 (out) and by 4 (back), and the snap.
        int turning = 0, returning = 0;
        float before = 0;
        for (float r : rot) {
            const float d = std::fabs(r - before);
            turning += std::fabs(d - 2) < 1e-3f && returning == 0;
            returning += std::fabs(d - 4) < 1e-3f;
            before = r;
        }
        EXPECT_EQ(turning, c.turnFrames);
        EXPECT_EQ(returning, c.returnFrames);
        // Fired along the turned barrel with the cannon's force (mass 1).
        ASSERT_GE(fired, 0);
        const Vec2 v = Body(ball)->velocity();
        EXPECT_NEAR(v.x, c.up.x * 10, 0.05f);
        EXPECT_NEAR(v.y, c.up.y * 10, 0.05f);
        EXPECT_FLOAT_EQ(s.shake->lastPower, 0.1f);
        EXPECT_EQ(Body(ball)->bodyType(), engine::RigidbodyType2D::Dynamic);
    }
}

TEST(CannonShot, HoldsTheBodyAtTheMuzzleOnlyOnceTheHoldHasRunDown) {
    ObjectScene s;
    Gun g = MakeCannon(s, {1, 2}, -90);
    Node* ball = s.Ball("Ball", {5, 5}, 0);
    s.Frame();
    g.cannon->canShoot = false;
    g.cannon->Shoot(Body(ball));
    s.Frames(12 + 20);   // charge, then 20 turning frames (0.33 s): still held back
    EXPECT_NEAR(Body(ball)->position().x, 5, 1e-3f);
    s.Frames(15);        // past 0.5 s of turning: at the muzzle, whatever the barrel's angle
    const Vec2 m = g.cannon->Muzzle();
    EXPECT_NEAR(Vec2::Distance(Body(ball)->position(), m), 0, 0.2f);
    EXPECT_NEAR(Vec2::Distance(m, {1, 2}), 1 / 1.5f, 1e-4f);
}

TEST(CannonShot, CatchesOneBodyAtATimeAndABombExplodesAtTheMuzzle) {
    ObjectScene s;
    Gun g = MakeCannon(s, {0, 0}, 0);
    Bomb* bomb = MakeBomb(s, "Bomb", {0, 3});
    Node* ball = s.Ball("Ball", {4, 3}, 0);
    s.Frame();
    g.cannon->OnTriggerEnter2D(*bomb->GetComponent<engine::Collider2D>());
    EXPECT_FALSE(g.cannon->canShoot);
    g.cannon->OnTriggerEnter2D(*ball->GetComponent<engine::Collider2D>());   // busy: ignored
    s.Frames(40);
    EXPECT_TRUE(bomb->HasExploded());
    EXPECT_EQ(s.EffectCount(EffectType::TNTExplode), 1);
    EXPECT_NEAR(s.effects.back().pos.y, 1 / 1.5f, 1e-3f);   // at the muzzle
    EXPECT_EQ(Body(ball)->velocity().Length(), 0);
}

TEST(CannonShot, ABodyDestroyedWhileHeldIsLetGoAndTheCannonComesBack) {
    ObjectScene s;
    Gun g = MakeCannon(s, {0, 0}, -40);
    Node* ball = s.Ball("Ball", {0, 0.7f}, 0);
    s.Frame();
    g.cannon->OnTriggerEnter2D(*ball->GetComponent<engine::Collider2D>());
    s.Frames(20);
    s.scene.Destroy(ball);
    s.Frames(120);
    EXPECT_TRUE(g.cannon->canShoot);
    EXPECT_EQ(g.node->localRotation(), 0);
}

}  // namespace
}  // namespace kegloop::testing
