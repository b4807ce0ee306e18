/*
 * Loads the game's prefab files through the content loader and checks that their parts are wired
 * together and behave as intended in a running physics scene. Setup fills one component registry
 * before anything is loaded, and every loader here is built on it. Some tests load into the
 * fixture's scene; those that need an empty world for each row build their own scene and loader. A
 * log capture lets a test fail on errors that loading or running a prefab only reports in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameComponents.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/LineRenderer.h"
#include "game/levels/SliceController.h"
#include "game/objects/Balloon.h"
#include "game/objects/Fan.h"
#include "game/objects/Laser.h"
#include "game/objects/Block.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/Hook.h"
#include "game/objects/PhysicBlock.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/Pin.h"
#include "game/objects/RopeHanger.h"

namespace kegloop::testing {
namespace {

// Members are destroyed in reverse order, so the loader goes before the registry it was built
// with, and both go before the scene.
class PrefabTest : public ::testing::Test {
protected:
    ObjectScene s;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLoader> loader;
    engine::Log::Capture log;

    void SetUp() override {
        // The component types are registered before the loader exists, and so before any prefab
        // that names them is read.
        engine::RegisterEngineComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        registry.Add<engine::Animator>();
        RegisterGameComponents(registry);
        loader = std::make_unique<engine::ContentLoader>(engine::DefaultContentDir(), registry);
    }
    // A failed load is reported with its path but does not end the test; the caller gets the null
    // back.
    Node* Load(const char* path) {
        Node* n = loader->Load(s.scene, path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
};

TEST_F(PrefabTest, EveryObjectPrefabLoadsWithoutProblems) {
    for (const char* p : {"prefabs/pin.json", "prefabs/ball.json", "prefabs/balloon.json", "prefabs/hanger.json",
                          "prefabs/hanger_rope.json", "prefabs/hook.json", "prefabs/rotate_hook.json", "prefabs/slice.json"})
        Load(p);
    // Running a frame lets errors show that appear only once the loaded objects are live.
    s.Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PrefabTest, TheBallKnowsItsOwnCircleItsBubbleAndItsOverlay) {
    Node* n = Load("prefabs/ball.json");
    ASSERT_NE(n, nullptr);
    auto* ball = n->GetComponent<BowlingBall>();
    ASSERT_NE(ball, nullptr);
    s.Frame();
    std::vector<engine::CircleCollider2D*> circles;
    n->GetComponents(circles);
    ASSERT_EQ(circles.size(), 2u);
    // The components come back in order, so the order of the two circles in the prefab matters:
    // the first is the ball's own, the second the bubble's, which stays off until the bubble is
    // switched on.
    EXPECT_EQ(ball->cc.Get(), circles[0]);
    EXPECT_EQ(ball->bubbleCol.Get(), circles[1]);
    EXPECT_FALSE(circles[1]->enabled());
    ASSERT_TRUE(ball->mask);
    ASSERT_TRUE(ball->bubbleAni);
    EXPECT_EQ(&ball->bubbleAni->node(), ball->bubble.Get());
    EXPECT_EQ(ball->impactSFXs.size(), 3u);
    ball->Bubble();
    EXPECT_TRUE(ball->bubble->activeSelf());
    EXPECT_TRUE(circles[1]->enabled());
    ball->Pop();
    s.Frames(30);   // the pop animation hides the bubble
    EXPECT_FALSE(ball->bubble->activeSelf());
}

TEST_F(PrefabTest, ThePinStandsOnItsBoxAndFallsOnItsOutline) {
    Node* n = Load("prefabs/pin.json");
    ASSERT_NE(n, nullptr);
    s.Frame();
    auto* pin = n->GetComponent<Pin>();
    EXPECT_TRUE(n->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_FALSE(n->GetComponent<engine::PolygonCollider2D>()->enabled());
    pin->Explode({3, 3, 0});
    // The frame after the blast lets the scene take up the swap. The outline is then checked for
    // being in the physics world, which says more than being enabled.
    s.Frame();
    EXPECT_FALSE(n->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_TRUE(n->GetComponent<engine::PolygonCollider2D>()->InWorld());
}

TEST_F(PrefabTest, TheSwipeFindsItsBladeLineAndAnimator) {
    Node* n = Load("prefabs/slice.json");
    ASSERT_NE(n, nullptr);
    // No frame has run, so these references must be set by loading alone.
    auto* slice = n->GetComponent<SliceController>();
    EXPECT_EQ(slice->pointer.Get(), n->FindChild("Blade"));
    EXPECT_EQ(slice->lr.Get(), n->GetComponent<engine::LineRenderer>());
    EXPECT_TRUE(slice->ani);
    // The mask holds one bit per layer, not the layer's index: layer 8 is 1 << 8 = 256.
    EXPECT_EQ(slice->mask, 1 << kSwipeLayer);
}

// A ball dropped through the hanger's ring, or flying through it as off a slope, is
// caught on a new rope that holds together and keeps it near the peg all the way, even when
// the rope's links are as light as a level's ropes (a 3 kg ball tore those metres long).
TEST_F(PrefabTest, ABallThroughTheHangerIsCaughtOnARopeThatHolds) {
    struct Case {
        const char* name;
        Vec2 start;
        Vec2 velocity;
        float linkMass;   // 0: the prefab's own
    } cases[] = {{"dropped", {0.2f, 4}, {0, 0}, 0},
                 {"thrown", {-2.5f, 2.6f}, {7, 0}, 0},
                 {"dropped on light links", {0.2f, 6}, {0, 0}, 0.05f},
                 {"thrown on light links", {-2.5f, 2.6f}, {9, 0}, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectScene fresh;
        // Declared after the scene, so it is destroyed before it. The registry is the fixture's,
        // already filled.
        auto game = std::make_unique<engine::ContentLoader>(engine::DefaultContentDir(), registry);
        Node* hanger = game->Load(fresh.scene, "prefabs/hanger.json");
        ASSERT_NE(hanger, nullptr);
        hanger->SetLocalPosition({0, 2, 0});
        // Child 0 is the rope template, searched with inactive nodes included. Its links are made
        // light before the ball arrives, so the rope grown later has light links too.
        if (c.linkMass > 0) {
            std::vector<engine::RigidBody2D*> links;
            hanger->GetChild(0)->GetComponentsInChildren(links, true);
            for (auto* l : links) l->SetMass(c.linkMass);
        }
        Node* ball = fresh.Ball("Ball", c.start, 1);
        ball->GetComponent<engine::RigidBody2D>()->SetMass(3);
        fresh.Frame();
        ball->GetComponent<engine::RigidBody2D>()->SetVelocity(c.velocity);
        float farthest = 0;
        for (int f = 0; f < 180; ++f) {
            fresh.Frame();
            // Distance counts only once a second child, the grown rope, exists. Before that the
            // ball is still on its way: from (0.2, 6) it starts about 4 from the peg, which would
            // break the limit of 1.6 at once.
            if (hanger->ChildCount() > 1) farthest = std::max(farthest, Vec2::Distance(ball->position().xy(), {0, 2}));
        }
        auto* rh = hanger->GetComponent<RopeHanger>();
        EXPECT_EQ(rh->list.size(), 1u);
        // This has to stop the test on failure, because child 1 is read next.
        ASSERT_EQ(hanger->ChildCount(), 2);   // the template and the grown rope
        EXPECT_LT(farthest, 1.6f);
        // Neighbouring segments stay about a segment apart: the rope is not torn.
        auto* rope = hanger->GetChild(1)->GetComponent<Rope>();
        // With fewer than two segments the loop below would compare nothing and pass.
        ASSERT_GE(rope->segmentRBs.size(), 2u);
        for (size_t i = 1; i < rope->segmentRBs.size(); ++i)
            EXPECT_LT(Vec2::Distance(rope->segmentRBs[i]->position(), rope->segmentRBs[i - 1]->position()), 0.4f) << i;
    }
}

// Boxes, planks and wedges of each material, and the gravity blocks, whose arrows are one
// shared material that turns with their pull.
TEST_F(PrefabTest, EveryBlockPrefabIsABlockOfItsMaterialAndTheGravityOnesShareTheirArrows) {
    struct Case {
        const char* path;
        BlockMaterial material;
        Block::GravityType gravity;
        float arrows;   // rotation of the arrows, degrees
    } cases[] = {
        {"prefabs/blocks/box_wood.json", BlockMaterial::Wood, Block::GravityType::Down, 0},
        {"prefabs/blocks/plank_wood.json", BlockMaterial::Wood, Block::GravityType::Down, 0},
        {"prefabs/blocks/wedge_wood.json", BlockMaterial::Wood, Block::GravityType::Down, 0},
        {"prefabs/blocks/box_metal.json", BlockMaterial::Metal, Block::GravityType::Down, 0},
        {"prefabs/blocks/plank_metal.json", BlockMaterial::Metal, Block::GravityType::Down, 0},
        {"prefabs/blocks/wedge_metal.json", BlockMaterial::Metal, Block::GravityType::Down, 0},
        {"prefabs/blocks/box_plastic.json", BlockMaterial::Plastic, Block::GravityType::Down, 0},
        {"prefabs/blocks/plank_plastic.json", BlockMaterial::Plastic, Block::GravityType::Down, 0},
        {"prefabs/blocks/wedge_plastic.json", BlockMaterial::Plastic, Block::GravityType::Down, 0},
        {"prefabs/blocks/gravity_up.json", BlockMaterial::Metal, Block::GravityType::Up, 0},
        {"prefabs/blocks/gravity_left.json", BlockMaterial::Metal, Block::GravityType::Left, 90},
        {"prefabs/blocks/gravity_right.json", BlockMaterial::Metal, Block::GravityType::Right, -90},
    };
    std::vector<Block*> blocks;
    float x = -8;
    for (const Case& c : cases) {
        Node* n = Load(c.path);
        ASSERT_NE(n, nullptr);
        // The blocks stand 3 apart, from x = -5 to x = 28, so they do not start out overlapping at
        // one spot.
        n->SetLocalPosition({x += 3, 0, 0});
        auto* b = n->GetComponent<Block>();
        ASSERT_NE(b, nullptr) << c.path;
        EXPECT_EQ(b->material, c.material) << c.path;
        EXPECT_EQ(b->gravityType, c.gravity) << c.path;
        EXPECT_TRUE(n->CompareTag("Block")) << c.path;
        EXPECT_NE(n->GetComponent<PhysicBlock>(), nullptr) << c.path;
        // Only prefabs with a child of this name are checked; for the others the row's 0 goes
        // unused.
        if (Node* arrows = n->FindChild("Arrows")) EXPECT_EQ(arrows->localRotation(), c.arrows) << c.path;
        blocks.push_back(b);
    }
    s.Frames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    std::shared_ptr<engine::Material> arrows;
    for (Block* b : blocks) {
        if (b->gravityType == Block::GravityType::Down) {
            EXPECT_EQ(b->flyMat, nullptr);
            continue;
        }
        ASSERT_NE(b->flyMat, nullptr);
        // The first gravity block's material becomes the reference, and the pointers are compared,
        // so equal copies would not pass as shared.
        if (!arrows) arrows = b->flyMat;
        EXPECT_EQ(b->flyMat, arrows);
    }
    // The table has gravity rows and each one's material was asserted, so the pointer is set here.
    // A negative offset after three frames shows that the arrows scroll.
    EXPECT_LT(arrows->textureOffset.y, 0);
}

// The launchers as levels place them: a ball dropped on the pad goes up at about
// force / 0.02, one falling past the glove is punched along its axis, one landing on the
// bar is thrown up and away when it snaps back.
TEST_F(PrefabTest, TheLaunchersThrowABallTheWayTheyFace) {
    // The direction is where the launcher's throw points after the turn. Up is (0, 1); turned by
    // -30° it becomes (sin 30°, cos 30°) = (0.5, 0.866), and by -90° it becomes (1, 0). The bar is
    // not turned, yet throws about 10° to the left of up.
    struct Case {
        const char* path;
        float rotation;
        Vec2 ballAt;
        Vec2 direction;   // the way the ball must leave
        float speedLo, speedHi;
    } cases[] = {
        {"prefabs/launchers/spring_pad.json", 0, {0, 2.5f}, {0, 1}, 8, 11},
        {"prefabs/launchers/spring_pad.json", -30, {0.3f, 2.5f}, {0.5f, 0.866f}, 7, 11},
        {"prefabs/launchers/boxing_glove.json", -90, {2.4f, 1.2f}, {1, 0}, 8, 11},
        {"prefabs/launchers/spring_bar.json", 0, {-1.75f, 1.2f}, {-0.17f, 0.98f}, 6, 20},
    };
    for (const Case& c : cases) {
        ObjectScene fresh;
        std::unique_ptr<engine::ContentLoader> l = std::make_unique<engine::ContentLoader>(engine::DefaultContentDir(), registry);
        Node* n = l->Load(fresh.scene, c.path);
        ASSERT_NE(n, nullptr) << c.path;
        n->SetLocalRotation(c.rotation);
        Node* ball = fresh.Ball("Ball", c.ballAt, 1);
        auto* rb = ball->GetComponent<engine::RigidBody2D>();
        rb->SetMass(3);
        // Only speed along the expected direction counts, and it starts from 0. A ball falling
        // towards an upright pad has a negative value there, so its fall is never taken for the
        // throw.
        float best = 0;
        Vec2 bestV;
        for (int f = 0; f < 150; ++f) {
            fresh.Frame();
            float along = Vec2::Dot(rb->velocity(), c.direction);
            if (along > best) best = along, bestV = rb->velocity();
        }
        SCOPED_TRACE(::testing::Message() << c.path << " turned " << c.rotation);
        EXPECT_GE(best, c.speedLo);
        EXPECT_LE(best, c.speedHi);
        // A dot product of 0.9 between unit vectors allows about 26° either side of the expected
        // direction.
        EXPECT_GT(Vec2::Dot(bestV.Normalized(), c.direction), 0.9f) << bestV.x << ", " << bestV.y;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(PrefabTest, HazardPrefabsLoadAndAFallingBallDiesOnTheSawAndTheSpikes) {
    // Each hazard is switched off as soon as it is loaded, so this part checks loading only and
    // none of them can reach the balls dropped below.
    for (const char* p : {"prefabs/hazards/saw.json", "prefabs/hazards/spikes.json", "prefabs/hazards/laser.json",
                          "prefabs/hazards/fan.json", "prefabs/hazards/water.json"})
        Load(p)->SetActive(false);
    s.Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    for (const char* hazard : {"prefabs/hazards/saw.json", "prefabs/hazards/spikes.json"}) {
        SCOPED_TRACE(hazard);
        Node* h = Load(hazard);
        Node* ball = Load("prefabs/ball.json");
        ball->SetLocalPosition({0, 2, 0});
        s.Frames(60);
        EXPECT_TRUE(ball->GetComponent<BowlingBall>()->isDead);
        // Switched off so that the next ball meets only its own hazard.
        h->SetActive(false);
    }
}

TEST_F(PrefabTest, TheFanLiftsABallAndTheLaserStopsAtABlock) {
    Node* fan = Load("prefabs/hazards/fan.json");
    fan->SetLocalRotation(90);   // blowing up
    Node* ball = Load("prefabs/ball.json");
    ball->SetLocalPosition({0, 2.5f, 0});
    s.Frames(90);
    // After a second and a half the ball is higher than it started, so the fan has more than made
    // up for gravity.
    EXPECT_GT(ball->position().y, 2.5f);
    EXPECT_FALSE(ball->GetComponent<BowlingBall>()->isDead);
    // The laser part runs in the same scene, so the fan and the ball are taken out of the beam's
    // way first.
    fan->SetActive(false);
    ball->SetActive(false);

    Node* laser = Load("prefabs/hazards/laser.json");
    Node* block = Load("prefabs/blocks/box_metal.json");
    block->SetLocalPosition({0, 4, 0});
    // Without gravity the block stays at y = 4 while the beam is measured.
    block->GetComponent<engine::RigidBody2D>()->SetGravityScale(0);
    s.Frames(2);
    // Point 1 is the beam's far end. It stops at the block's lower face, 0.4 below the centre: 4 -
    // 0.4 = 3.6.
    EXPECT_NEAR(laser->GetComponent<engine::LineRenderer>()->GetPosition(1).y, 3.6f, 0.05f);
}

}  // namespace
}  // namespace kegloop::testing
