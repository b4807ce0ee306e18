#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/effects/EffectScene.h"

namespace kegloop::testing {
namespace {

class EffectPoolTest : public ::testing::Test {
protected:
    EffectScene s;
    engine::Log::Capture log;

    static size_t PoolSize(EffectManager* pool, EffectType t) { return pool->effectList[size_t(t)].size(); }
};

TEST_F(EffectPoolTest, StartMakesFiveOfEachTypeAndTenImpact2AllIdleUnderThePool) {
    EffectManager* pool = s.Pool();
    s.Frames(1);
    EXPECT_EQ(EffectManager::Instance, pool);
    const size_t expected[] = {5, 5, 5, 5, 10};
    for (int t = 0; t < EffectManager::kTypeCount; ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(PoolSize(pool, EffectType(t)), expected[t]);
        for (auto& e : pool->effectList[size_t(t)]) {
            EXPECT_EQ(e->node().parent(), &pool->node());
            EXPECT_FALSE(e->IsActive());
        }
    }
    EXPECT_EQ(pool->node().ChildCount(), 30);
}

// Busy instances are skipped, the first idle one in list order is handed out, and only a
// request with every instance busy grows the pool (by one, kept from then on).
TEST_F(EffectPoolTest, HandsOutTheFirstIdleInstanceAndGrowsByOneWhenAllAreBusy) {
    EffectManager* pool = s.Pool();
    s.Frames(1);
    std::vector<EffectAbstract*> got;
    for (int i = 0; i < 6; ++i) {
        EffectAbstract* e = pool->GetEffect(EffectType::Impact);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->IsActive()) << "request " << i;
        e->Active(Vec3{float(i), 0, 0});
        got.push_back(e);
    }
    EXPECT_EQ(PoolSize(pool, EffectType::Impact), 6u);
    EXPECT_EQ(got[5], pool->effectList[size_t(EffectType::Impact)][5].Get());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got[size_t(i)], pool->effectList[size_t(EffectType::Impact)][size_t(i)].Get());

    got[3]->Deactive();
    got[1]->Deactive();
    EXPECT_EQ(pool->GetEffect(EffectType::Impact), got[1]);
    EXPECT_EQ(PoolSize(pool, EffectType::Impact), 6u);
    EXPECT_EQ(PoolSize(pool, EffectType::Rope), 5u);  // other types untouched
}

TEST_F(EffectPoolTest, AMissingTemplateOrAnUnknownTypeGivesNothingAndIsLoggedOnce) {
    EffectManager* pool = s.Pool(/*withExplode=*/false);
    s.Frames(1);
    EXPECT_EQ(pool->GetEffect(EffectType::Explode), nullptr);
    EXPECT_EQ(pool->GetEffect(EffectType::Explode), nullptr);
    EXPECT_EQ(log.Count("no template for effect type 0"), 1);
    EXPECT_EQ(pool->GetEffect(EffectType(7)), nullptr);
    EXPECT_TRUE(log.Contains("unknown effect type 7"));
    EXPECT_NE(pool->GetEffect(EffectType::Impact), nullptr);  // the others work
}

TEST_F(EffectPoolTest, ATemplateWithoutAnEffectComponentIsRefused) {
    Node* bare = s.scene.CreateNode("Bare", s.templates);
    auto* pool = s.scene.CreateNode("Effects")->AddComponent<EffectManager>();
    pool->effectPrefabs = {bare, bare, bare, bare, bare};
    s.Frames(1);
    EXPECT_EQ(pool->GetEffect(EffectType::Impact), nullptr);
    EXPECT_TRUE(log.Contains("has no effect component"));
    s.Frames(1);
    EXPECT_EQ(pool->node().ChildCount(), 0);  // the refused copies are gone
}

// Impact and Rope effects sit relative to the pool's node; the particle effects at the
// world position.
TEST_F(EffectPoolTest, NodeEffectsArePlacedInThePoolsSpaceParticleEffectsInTheWorld) {
    EffectManager* pool = s.Pool();  // the pool's node sits at (1, 2)
    s.Frames(1);
    const Vec3 at{3, -1, 0};
    struct Case {
        EffectType type;
        Vec3 world;
    } cases[] = {{EffectType::Impact, at + Vec3{1, 2, 0}}, {EffectType::Rope, at + Vec3{1, 2, 0}},
                 {EffectType::Impact2, at}, {EffectType::Explode, at}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        EffectAbstract* e = pool->GetEffect(c.type);
        ASSERT_NE(e, nullptr);
        e->Active(at);
        EXPECT_TRUE(e->node().activeSelf());
        EXPECT_NEAR(e->node().position().x, c.world.x, 1e-5f);
        EXPECT_NEAR(e->node().position().y, c.world.y, 1e-5f);
    }
}

TEST_F(EffectPoolTest, ImpactPinEffectShowsTheAskedCountInTheAskedColourThenFreesItself) {
    EffectManager* pool = s.Pool();
    s.Frames(1);
    const engine::Color blue = engine::Color::Hex(0x3d7bf0);
    auto* e = dynamic_cast<ImpactPinEffect*>(pool->GetEffect(EffectType::Impact2));
    ASSERT_NE(e, nullptr);
    e->Active({0, 0, 0}, blue, 17);
    EXPECT_TRUE(e->IsActive());
    EXPECT_NE(pool->GetEffect(EffectType::Impact2), e);  // busy while it plays
    s.Frames(1);
    engine::Particle ps[40];
    int n = e->ps->GetParticles(ps);
    ASSERT_EQ(n, 17);
    for (int i = 0; i < n; ++i) EXPECT_EQ(ps[i].startColor, blue);

    s.Frames(30);  // 0.5 s: the 0.3 s particles are gone and the system has stopped
    EXPECT_FALSE(e->IsActive());
    EXPECT_TRUE(e->node().activeSelf());  // free although its node stays on
    EXPECT_EQ(pool->GetEffect(EffectType::Impact2), e);

    // A plain hit afterwards shows the template's own look, not the last ball's.
    e->Active({0, 0, 0});
    s.Frames(1);
    n = e->ps->GetParticles(ps);
    ASSERT_EQ(n, 8);
    EXPECT_EQ(ps[0].startColor, engine::Color::Hex(0xffe080));
}

TEST_F(EffectPoolTest, RopeCutEffectSwitchesItselfOffAfterOneSecondOfScaledTime) {
    EffectManager* pool = s.Pool();
    s.Frames(1);
    EffectAbstract* first = pool->GetEffect(EffectType::Rope);
    first->Active({0, 0, 0});
    s.Frames(54);  // 0.9 s
    EXPECT_TRUE(first->IsActive());
    EXPECT_NE(pool->GetEffect(EffectType::Rope), first);
    s.Frames(12);  // 1.1 s
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(pool->GetEffect(EffectType::Rope), first);  // the next cut gets it again

    // Scaled time: at half speed one second of game time takes two real ones.
    first->Active({0, 0, 0});
    engine::Time::SetTimeScale(0.5f);
    s.Frames(90);  // 1.5 s real, 0.75 s of game time
    EXPECT_TRUE(first->IsActive());
    s.Frames(36);
    EXPECT_FALSE(first->IsActive());
}

// The scorch below a blast stays only right on a "Straight" surface or over nothing.
TEST_F(EffectPoolTest, ExplodeFXKeepsItsScorchOnlyRightOnAStraightSurfaceOrOverNothing) {
    struct Case {
        const char* ground;  // null: nothing below
        float height;        // of the blast above the ground's top
        bool keeps;
    } cases[] = {{"Straight Board", 0.03f, true}, {"Straight Board", 0.5f, false}, {"Board", 0.03f, false},
                 {"Board", 0.9f, false},          {"Board", 1.5f, true},           {nullptr, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ground ? c.ground : "nothing") + " " + std::to_string(c.height));
        EffectScene fresh;
        if (c.ground) {
            Node* g = fresh.scene.CreateNode(c.ground);
            g->SetLocalPosition({0, -0.5f, 0});
            g->AddComponent<engine::BoxCollider2D>()->SetSize({4, 1});  // top at y = 0
        }
        Node* n = fresh.scene.CreateNode("Blast");
        auto* ps = n->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        Node* scorch = fresh.scene.CreateNode("Scorch", n);
        auto* black = scorch->AddComponent<engine::ParticleSystem>();
        black->playOnAwake = false;
        auto* fx = n->AddComponent<ExplodeFX>();
        fx->blackPS = black;
        n->SetActive(false);
        fresh.Frames(2);  // the ground is in the physics world

        fx->Active({0, c.height, 0}, engine::Color::Hex(0xff8000), false);
        EXPECT_TRUE(fx->IsActive());
        EXPECT_EQ(ps->startColor, engine::Color::Hex(0xff8000));
        EXPECT_EQ(black->isPlaying(), c.keeps);
    }
}

TEST_F(EffectPoolTest, ExplosionRingsAreSizedByTheClampedForce) {
    struct Case {
        float force, s;
    } cases[] = {{100, 0.5f}, {14, 0.5f}, {9, 0.35f}, {4, 0.2f}, {0, 0.2f}, {-3, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        EXPECT_NEAR(Explosion::RingSize(c.force), c.s, 1e-6f);
    }
    Node* n = s.scene.CreateNode("Explosion");
    auto* ex = n->AddComponent<Explosion>();
    for (int i = 0; i < 3; ++i) {
        auto* ring = s.scene.CreateNode("Ring", n)->AddComponent<engine::ParticleSystem>();
        ring->playOnAwake = false;
        ex->Ring.push_back(ring);
    }
    n->SetActive(false);
    for (float force : {100.0f, 0.0f}) {
        ex->Active({0, 0, 0}, force);
        float top = Explosion::RingSize(force);
        for (auto& r : ex->Ring) {
            EXPECT_GE(r->startSize.x, std::max(0.1f, top - 0.1f) - 1e-6f);
            EXPECT_LE(r->startSize.x, top + 1e-6f);
            EXPECT_TRUE(r->isPlaying());
        }
        EXPECT_TRUE(ex->IsActive());  // no Main: the first ring tells
        ex->Deactive();
    }
}

TEST_F(EffectPoolTest, FireworksPlayTogetherAndStopClearsThem) {
    EffectManager* pool = s.Pool();
    for (int i = 0; i < 3; ++i) {
        auto* ps = s.scene.CreateNode("Firework")->AddComponent<engine::ParticleSystem>();
        ps->Stop(true, true);  // it played on being added
        ps->bursts = {engine::ParticleBurst{.time = 0, .count = 20}};
        ps->startLifetime = {2, 2};
        (i < 2 ? pool->fireworks : pool->fireworksTop).push_back(ps);
    }
    s.Frames(1);
    pool->FireWork();
    s.Frames(2);
    EXPECT_EQ(pool->fireWorks, 1);
    EXPECT_GT(pool->fireworks[0]->particleCount(), 0);
    EXPECT_GT(pool->fireworks[1]->particleCount(), 0);
    EXPECT_TRUE(pool->fireworksTop[0]->isStopped());
    pool->FireWorkTop();
    s.Frames(1);
    EXPECT_GT(pool->fireworksTop[0]->particleCount(), 0);

    pool->StopFirework();
    for (auto& f : pool->fireworks) {
        EXPECT_TRUE(f->isStopped());
        EXPECT_EQ(f->particleCount(), 0);
    }
    EXPECT_GT(pool->fireworksTop[0]->particleCount(), 0);  // the top set is not touched
}

}  // namespace
}  // namespace kegloop::testing
