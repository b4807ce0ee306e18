/*
 * Checks the game's effect templates against the pool that copies them: each must load, carry the
 * effect class its type is cast to, and go idle again by itself. The fixture loads the templates,
 * hands them to an EffectManager and runs one frame so that the pool fills. The tests then borrow
 * instances with GetEffect, start them with Active and run frames until IsActive turns false.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/effects/EffectScene.h"
#include "game/effects/SparkParticles.h"

namespace kegloop::testing {
namespace {

// The game's own effect templates, loaded from content and pooled as the main scene does.
class EffectPrefabTest : public ::testing::Test {
protected:
    EffectScene s;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLoader> loader;
    // Capturing starts before SetUp runs, so errors logged while loading the templates or filling
    // the pool count in the tests too.
    engine::Log::Capture log;
    EffectManager* pool = nullptr;

    void SetUp() override {
        engine::RegisterEngineComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        registry.Add<engine::Animator>();
        RegisterGameComponents(registry);
        loader = std::make_unique<engine::ContentLoader>(engine::DefaultContentDir(), registry);
        std::vector<engine::Ref<Node>> templates;
        for (const char* p : {"prefabs/effects/explode.json", "prefabs/effects/impact.json", "prefabs/effects/rope.json",
                              "prefabs/effects/tnt_explode.json", "prefabs/effects/impact_pin.json"}) {
            Node* n = loader->Load(s.scene, p);
            EXPECT_NE(n, nullptr) << p;
            if (n) n->SetParent(s.templates, false);
            // A failed load is pushed as null all the same: the pool finds a template by its
            // position, so leaving one out would shift those after it to the wrong type.
            templates.push_back(n);
        }
        pool = s.scene.CreateNode("Effects")->AddComponent<EffectManager>();
        pool->effectPrefabs = templates;
        s.Frames(1);
    }
};

TEST_F(EffectPrefabTest, EveryTemplateLoadsAndCarriesTheEffectItsTypeNeeds) {
    // The cast gives null both for a missing effect and for one of another class, so either fails
    // the check.
    EXPECT_NE(dynamic_cast<ImpactEffect*>(pool->GetEffect(EffectType::Impact)), nullptr);
    EXPECT_NE(dynamic_cast<RopeCutEffect*>(pool->GetEffect(EffectType::Rope)), nullptr);
    EXPECT_NE(dynamic_cast<ImpactPinEffect*>(pool->GetEffect(EffectType::Impact2)), nullptr);
    EXPECT_NE(dynamic_cast<ExplodeFX*>(pool->GetEffect(EffectType::Explode)), nullptr);
    auto* tnt = dynamic_cast<Explosion*>(pool->GetEffect(EffectType::TNTExplode));
    ASSERT_NE(tnt, nullptr);
    EXPECT_TRUE(tnt->Main && tnt->Flash && tnt->Sparks);
    EXPECT_EQ(tnt->Ring.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Every effect must end by itself, or each hit of a cascade would make a new instance.
TEST_F(EffectPrefabTest, EveryEffectFreesItselfWithinTwoSecondsSoAHitCascadeMakesNothingNew) {
    struct Case {
        EffectType type;
        int seconds;
    } cases[] = {{EffectType::Impact, 1}, {EffectType::Impact2, 1}, {EffectType::Rope, 2},
                 {EffectType::Explode, 2}, {EffectType::TNTExplode, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        EffectAbstract* e = pool->GetEffect(c.type);
        ASSERT_NE(e, nullptr);
        if (c.type == EffectType::Impact2) e->Active({0, 0, 0}, engine::Color::Hex(0x3d7bf0), 24);
        else if (c.type == EffectType::TNTExplode) e->Active({0, 0, 0}, 10.0f);
        else e->Active({0, 0, 0});
        s.Frames(2);
        EXPECT_TRUE(e->IsActive());
        s.Frames(60 * c.seconds);
        EXPECT_FALSE(e->IsActive());
    }
    // Ten hits a second for two seconds, five Impact instances: nothing new is made.
    for (int i = 0; i < 20; ++i) {
        // With a hit every 6 frames the sixth request comes after 30 frames, so an instance has to
        // be idle within half a second for five to be enough; a slower one would make the pool
        // grow.
        pool->GetEffect(EffectType::Impact)->Active({0, 0, 0});
        s.Frames(6);
    }
    EXPECT_EQ(pool->effectList[size_t(EffectType::Impact)].size(), 5u);
}

}  // namespace
}  // namespace kegloop::testing
