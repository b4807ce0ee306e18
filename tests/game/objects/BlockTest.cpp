/*
 * Runs blocks and ground in a small test scene and checks what they do to bodies, sounds, effects
 * and meshes. Each test builds its nodes and sets their fields before the first frame, because
 * components read those fields when they start there. Frame and Frames move time on by 1/60 s each
 * while physics runs in steps of 0.02 s, so expected speeds come from the counted steps and not
 * from the frames. Tests with a table of cases build a fresh scene for each one. Knocks are handed
 * straight to OnCollisionEnter2D, which fixes their speed exactly.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/Block.h"
#include "game/objects/BlockController.h"
#include "game/objects/Ground.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/PhysicBlock.h"
#include "persistence/PrefInfo.h"

namespace kegloop::testing {
namespace {

using engine::RigidBody2D;
using GravityType = Block::GravityType;

class BlockTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no node carries over. Tests that make
    // their own scene inside a loop leave this one without frames.
    ObjectScene s;

    Block* MakeBlock(Vec2 pos, float mass = 1, GravityType g = GravityType::Down, BlockMaterial m = BlockMaterial::Plastic) {
        // The last two arguments are mass and gravity scale. Scale 1 is what a Down block keeps
        // and what a custom direction sets to 0 at start.
        Node* n = s.Box("Block", pos, {1, 1}, "Block", mass, 1);
        auto* b = n->AddComponent<Block>();
        // Set after AddComponent yet still in time, since the block reads its direction at start,
        // in the next frame.
        b->gravityType = g;
        b->material = m;
        return b;
    }
    // The tag and the trigger are all that marks this node as water, so a block has nothing else
    // to go by.
    Node* Water(Vec2 pos, Vec2 size) {
        Node* w = s.scene.CreateNode("Water");
        w->SetTag("Underwater");
        w->SetLocalPosition(Vec3(pos, 0));
        auto* c = w->AddComponent<engine::BoxCollider2D>();
        c->SetSize(size);
        // A solid collider would stop the block at the edge instead of letting it pass through.
        c->SetIsTrigger(true);
        return w;
    }
    static RigidBody2D* Body(Block* b) { return b->GetComponent<RigidBody2D>(); }
};

// One physics step of 0.02 s turns a force into this much velocity per unit of acceleration.
constexpr float kStep = 0.02f;

// Mass 2 tells a force from an acceleration: a pull that left out the mass would reach only half
// the expected speed.
TEST_F(BlockTest, CustomGravityPullsInItsOwnDirectionWithTheBlocksMass) {
    struct Case {
        GravityType g;
        Vec2 accel;
    } cases[] = {{GravityType::Left, {-9.81f, 0}}, {GravityType::Right, {9.81f, 0}}, {GravityType::Up, {0, 9.81f}}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        Node* n = fresh.Box("Block", {0, 0}, {1, 1}, "Block", 2, 1);
        auto* b = n->AddComponent<Block>();
        b->gravityType = c.g;
        fresh.Frame();   // start; the frame's steps already pull
        auto* rb = n->GetComponent<RigidBody2D>();
        EXPECT_TRUE(b->isEffectByCustomGravity);
        EXPECT_EQ(rb->gravityScale(), 0);
        EXPECT_FLOAT_EQ(b->newGravity.x, c.accel.x);
        EXPECT_FLOAT_EQ(b->newGravity.y, c.accel.y);
        // Drops the speed gained in the start frame, so that what is measured belongs only to the
        // steps counted from here.
        rb->SetVelocity({});
        // Frames and physics steps don't line up: 6 frames are 0.1 s, about 5 steps, or 9.81 ×
        // 0.02 × 5 = 0.98 units/s. Counting the real steps keeps the expectation exact.
        uint64_t before = fresh.scene.time().fixedStepCount;
        fresh.Frames(6);
        float steps = float(fresh.scene.time().fixedStepCount - before);
        // Force = mass × 9.81 on a mass-2 body: 9.81 units/s² and nothing from the engine's gravity.
        EXPECT_NEAR(rb->velocity().x, c.accel.x * kStep * steps, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, c.accel.y * kStep * steps, 1e-3f);
    }
}

TEST_F(BlockTest, DownKeepsTheEnginesGravityAndTheTutorialFlagIsSetOnlyByACustomOne) {
    // The Down block has to go first: nothing in the test clears the flag, so once a custom block
    // has set it the false case could no longer be seen.
    Block* down = MakeBlock({0, 0}, 2);
    s.Frame();
    EXPECT_FALSE(down->isEffectByCustomGravity);
    EXPECT_EQ(Body(down)->gravityScale(), 1);
    EXPECT_FALSE(PrefInfo::Get(PrefKey::TutBlock));
    MakeBlock({3, 0}, 1, GravityType::Up);
    s.Frame();
    EXPECT_TRUE(PrefInfo::Get(PrefKey::TutBlock));
}

// The start-of-level freeze: a block that starts at time scale 0 neither falls nor pulls
// until the first frame the clock runs again.
TEST_F(BlockTest, AFrozenBlockWakesOnTheFirstFrameOfARunningClock) {
    Block* b = MakeBlock({0, 0}, 1, GravityType::Left);
    Block* plain = MakeBlock({3, 0});
    // Must come before the first frame, because the freeze is decided by the time scale at which a
    // block starts.
    engine::Time::SetTimeScale(0);
    s.Frames(5);
    EXPECT_FALSE(Body(b)->simulated());
    EXPECT_FALSE(Body(plain)->simulated());
    EXPECT_EQ(Body(b)->position(), (Vec2{0, 0}));
    engine::Time::SetTimeScale(1);
    s.Frame();
    EXPECT_TRUE(Body(b)->simulated());
    EXPECT_TRUE(Body(plain)->simulated());
    // One frame is shorter than a physics step and may hold none, so movement is checked only
    // after ten more. About 8 steps at 9.81 units/s² cover some 0.14 units, well past the 0.05
    // asked for.
    s.Frames(10);
    EXPECT_LT(Body(b)->position().x, -0.05f);
    EXPECT_NEAR(Body(b)->position().y, 0, 1e-4f);
    EXPECT_LT(Body(plain)->position().y, -0.05f);
}

TEST_F(BlockTest, CustomGravityActsOnlyWhileSimulated) {
    Block* b = MakeBlock({0, 0}, 1, GravityType::Right);
    s.Frame();
    // Removes the start frame's pull, so any speed seen while the body is not simulated would have
    // to come from a force applied in that time.
    Body(b)->SetVelocity({});
    Body(b)->SetSimulated(false);
    s.Frames(5);
    EXPECT_EQ(Body(b)->velocity(), (Vec2{0, 0}));
    b->Wake();
    // Three frames are 0.05 s and hold at least two steps, which gives 0.39 units/s or more.
    s.Frames(3);
    EXPECT_GT(Body(b)->velocity().x, 0.1f);
}

TEST_F(BlockTest, TheStartKickIsGivenOnceAndTheSpinOnlyWithAMotion) {
    Block* b = MakeBlock({0, 0});
    b->initVelocity = {3, 4, 0};
    b->initAngularVelocity = 90;
    // Without gravity the speed after the first frame is the kick alone.
    Body(b)->SetGravityScale(0);
    Block* still = MakeBlock({4, 0});
    // Has a spin but no initVelocity, the case in which the spin is not applied.
    still->initAngularVelocity = 90;
    Body(still)->SetGravityScale(0);
    s.Frame();
    EXPECT_NEAR(Body(b)->velocity().x, 3, 1e-3f);
    EXPECT_NEAR(Body(b)->velocity().y, 4, 1e-3f);
    // The wide tolerance leaves room for angular drag: at 0.05, one step takes about 0.09 off 90.
    EXPECT_NEAR(Body(b)->angularVelocity(), 90, 0.5f);
    // Both fields read zero once used, so nothing is left to be given a second time.
    EXPECT_EQ(b->initVelocity, (Vec3{}));
    EXPECT_EQ(b->initAngularVelocity, 0);
    EXPECT_EQ(Body(still)->angularVelocity(), 0);
}

TEST_F(BlockTest, DestroyDeactivatesATenthOfAGameSecondLater) {
    Block* b = MakeBlock({0, 0});
    s.Frame();
    b->Destroy();
    s.Frames(5);   // 0.083 s
    EXPECT_TRUE(b->node().activeSelf());
    engine::Time::SetTimeScale(0);   // paused: game time stands
    s.Frames(20);
    EXPECT_TRUE(b->node().activeSelf());
    engine::Time::SetTimeScale(1);
    // Adds 0.033 s to the 0.083 s from before the pause, 0.117 s in all and past the limit of 0.1
    // s.
    s.Frames(2);
    EXPECT_FALSE(b->node().activeSelf());
    b->Active();
    EXPECT_TRUE(b->node().activeSelf());
    b->DelayDeactive(0.5f);
    // 29 frames are 0.483 s and two more make 0.517 s, one check on each side of the 0.5 s delay.
    s.Frames(29);
    EXPECT_TRUE(b->node().activeSelf());
    s.Frames(2);
    EXPECT_FALSE(b->node().activeSelf());
}

TEST_F(BlockTest, WaterTakesDragsAndGravityByMaterialAndLeavingGivesThemBack) {
    struct Case {
        BlockMaterial m;
        float drag, gravityScale;
    } cases[] = {{BlockMaterial::Metal, 4, 1}, {BlockMaterial::Plastic, 3, 0}, {BlockMaterial::Wood, 3, -1}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        // Gravity scale 0.5 matches none of the values water sets (1, 0 and -1), so finding it
        // again after the exit proves it was restored and not just left over.
        Node* n = fresh.Box("Block", {0, 0}, {1, 1}, "Block", 1, 0.5f);
        auto* b = n->AddComponent<Block>();
        b->material = c.m;
        auto* rb = n->GetComponent<RigidBody2D>();
        fresh.Frame();
        b->Watered();
        SCOPED_TRACE(int(c.m));
        EXPECT_EQ(rb->drag(), c.drag);
        EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
        EXPECT_EQ(rb->gravityScale(), c.gravityScale);
        b->ExitWater();
        EXPECT_EQ(rb->drag(), 0);
        EXPECT_FLOAT_EQ(rb->angularDrag(), 0.05f);
        EXPECT_EQ(rb->gravityScale(), 0.5f);   // what it had before
    }
}

// A block passes through two overlapping water areas: in water until it has left both.
TEST_F(BlockTest, OverlappingWaterAreasCountAndAPlainUnderwaterTriggerDrivesThem) {
    Block* b = MakeBlock({-4, 0}, 1, GravityType::Down, BlockMaterial::Wood);
    Water({-1, 0}, {3, 3});
    // The areas cover x from -2.5 to 0.5 and from -0.5 to 2.5. A block half a unit wide to each
    // side touches both while its centre is between -1 and 1.
    Water({1, 0}, {3, 3});
    Node* dry = s.scene.CreateNode("Not water");
    dry->SetLocalPosition({0, 0, 0});
    // Lies where the two areas overlap but has no water tag. If it counted, the highest count
    // would be 3.
    dry->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    s.Frame();
    auto* rb = Body(b);
    // Keeps the block from falling out of the water, and differs from the -1 that wood gets there,
    // so the final comparison can tell them apart.
    rb->SetGravityScale(0);
    rb->SetVelocity({6, 0});
    float before = rb->gravityScale();
    int most = 0;
    bool leftEarly = false;
    // 90 frames are 1.5 s, or 9 units at speed 6: from -4 to about 5, clear of the second area.
    for (int i = 0; i < 90; ++i) {
        rb->SetVelocity({6, 0});   // through at a steady pace, drag or not
        s.Frame();
        most = std::max(most, b->waterCount());
        float x = rb->position().x;
        // The block touches water from about -3 to 3. The narrower range keeps a contact that
        // arrives a step late from passing for an early exit.
        if (x > -1.5f && x < 1.5f && b->waterCount() == 0) leftEarly = true;
    }
    EXPECT_EQ(most, 2);
    EXPECT_FALSE(leftEarly);
    EXPECT_EQ(b->waterCount(), 0);
    EXPECT_EQ(rb->gravityScale(), before);
    EXPECT_EQ(rb->drag(), 0);
    // The count must stop at zero. If it went to -1, the next entry would only bring it back to 0.
    b->ExitWater();   // one exit too many changes nothing
    EXPECT_EQ(b->waterCount(), 0);
    EXPECT_EQ(rb->gravityScale(), before);
}

// Metal in water would switch the engine's gravity on under a block that pulls itself:
// the water scales the block's own pull instead.
TEST_F(BlockTest, WaterScalesACustomGravityInsteadOfAddingTheEngines) {
    struct Case {
        BlockMaterial m;
        float scale;
    } cases[] = {{BlockMaterial::Metal, 1}, {BlockMaterial::Plastic, 0}, {BlockMaterial::Wood, -1}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        Node* n = fresh.Box("Block", {0, 0}, {1, 1}, "Block", 2, 1);
        auto* b = n->AddComponent<Block>();
        b->gravityType = GravityType::Left;
        b->material = c.m;
        auto* rb = n->GetComponent<RigidBody2D>();
        fresh.Frame();
        b->Watered();
        rb->SetDrag(0);   // only the pull, for the measure
        rb->SetVelocity({});
        uint64_t before = fresh.scene.time().fixedStepCount;
        fresh.Frames(3);
        float steps = float(fresh.scene.time().fixedStepCount - before);
        SCOPED_TRACE(int(c.m));
        // Stays 0 even for metal, which would get 1 on a block that falls with the engine's
        // gravity.
        EXPECT_EQ(rb->gravityScale(), 0);
        // Wood's -1 turns the pull round: two steps give 9.81 × 0.02 × 2 = 0.39 units/s to the
        // right. Plastic's 0 leaves the block at rest.
        EXPECT_NEAR(rb->velocity().x, -9.81f * c.scale * kStep * steps, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
        b->ExitWater();
        rb->SetVelocity({});
        before = fresh.scene.time().fixedStepCount;
        fresh.Frames(3);
        steps = float(fresh.scene.time().fixedStepCount - before);
        EXPECT_NEAR(rb->velocity().x, -9.81f * kStep * steps, 1e-3f);
    }
}

// Every custom-gravity block that uses the shared material scrolls it, in step.
TEST_F(BlockTest, TheDirectionTextureScrollsWithGameTimeOnTheSharedMaterial) {
    auto shared = engine::Material::Shared("test arrows");
    Block* a = MakeBlock({0, 0}, 1, GravityType::Up);
    Block* b = MakeBlock({3, 0}, 1, GravityType::Left);
    for (Block* blk : {a, b}) {
        // The renderer sits on a child node, so the block has to search below itself to fill
        // flyMat.
        Node* look = s.scene.CreateNode("Look", &blk->node());
        look->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    }
    s.Frames(30);
    EXPECT_EQ(a->flyMat, shared);
    EXPECT_EQ(b->flyMat, shared);
    float t = engine::Time::time();
    // The offset follows from the time and is not added up per block: at t = 0.5 it is -0.05,
    // where two blocks each adding their share would reach -0.1. The tolerance allows for a value
    // one physics step old.
    EXPECT_NEAR(shared->textureOffset.y, -(t * 0.1f), 0.02f * 0.1f + 1e-4f);
    EXPECT_EQ(shared->textureOffset.x, 0);
}

TEST_F(BlockTest, APhysicBlockSoundsShakesAndSparksOnlyAbove800WithItsOwnMass) {
    // E = 0.5 × 2 × v²: 800 at v = 28.2843, and the other body's mass plays no part.
    struct Case {
        float speed;
        bool loud;
    } cases[] = {{28.2842f, false}, {28.2845f, true}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        Node* n = fresh.Box("Block", {0, 0}, {1, 1}, "Block", 2, 0);
        auto* pb = n->AddComponent<PhysicBlock>();
        pb->impactSFXs = {ObjectScene::Clip("sound/test/block.json")};
        // If this mass counted, 28.2842 would already give 0.5 × 50 × 800 = 20000 and the quiet
        // case would sound.
        Node* heavy = fresh.Box("Other", {3, 0}, {1, 1}, "Ball", 50, 0);
        Node* loose = fresh.scene.CreateNode("No body");
        loose->AddComponent<engine::BoxCollider2D>();
        fresh.Frame();
        // At speed 40 the energy would be 1600, twice the limit, so only the absent body keeps
        // this hit quiet.
        pb->OnCollisionEnter2D(Hit(loose, {40, 0}, {0, 0}));   // no body: ignored
        pb->OnCollisionEnter2D(Hit(heavy, {c.speed, 0}, {0.5f, 0.25f}));
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(ObjectScene::Played("sound/test/block.json"), c.loud ? 1 : 0);
        EXPECT_EQ(fresh.shake->lastPower, c.loud ? 0.09f : 0.0f);
        EXPECT_EQ(fresh.shake->lastTime, c.loud ? 0.05f : 0.0f);
        // Has to be an ASSERT, since the next line reads effects[0] and an empty list would be
        // read out of range.
        ASSERT_EQ(fresh.EffectCount(EffectType::Impact), c.loud ? 1 : 0);
        if (c.loud) EXPECT_EQ(fresh.effects[0].pos, (Vec3{0.5f, 0.25f, 0}));
    }
}

TEST_F(BlockTest, ABlockControllerKnocksOnlyAgainstBlocksAndGround) {
    s.sound->objVObj = ObjectScene::Clip("sound/test/knock.json");
    Node* n = s.Box("Block", {0, 0}, {1, 1}, "Block", 1, 0);
    auto* bc = n->AddComponent<BlockController>();
    s.Frame();
    for (const char* tag : {"Ball", "Pin", "Untagged", "Block", "Ground"}) {
        // The boxes share one spot, but no frame runs after they are made, so physics adds no
        // contacts of its own to the count.
        Node* other = s.Box(std::string("Other ") + tag, {5, 0}, {1, 1}, tag, 1, 0);
        bc->OnCollisionEnter2D(Hit(other, {1, 0}, {0, 0}));
    }
    EXPECT_EQ(ObjectScene::Played("sound/test/knock.json"), 2);
}

TEST_F(BlockTest, GroundDrawsItsColliderOutlineWithItsMaterialTiled) {
    Node* n = s.scene.CreateNode("Ground");
    n->SetLocalPosition({1, -2, 0});
    auto* box = n->AddComponent<engine::BoxCollider2D>();
    box->SetSize({4, 1});
    box->SetOffset({0.5f, 0});
    auto* g = n->AddComponent<Ground>();
    g->material.color = engine::Color::Hex(0x4cbf4a);
    g->materialScale = {4, 1};
    g->materialOffset = {0.25f, 0};
    s.Frame();
    const std::vector<Vec2>& poly = g->GetPolygon();
    // Corners are in the node's own space, counter-clockwise from the lower left: offset 0.5 and
    // half width 2 give -1.5 and 2.5, and the node's position {1, -2} plays no part.
    EXPECT_EQ(poly, (std::vector<Vec2>{{-1.5f, -0.5f}, {2.5f, -0.5f}, {2.5f, 0.5f}, {-1.5f, 0.5f}}));
    auto* mr = n->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    const engine::Mesh* mesh = mr->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TriangleCount(), 2);
    float uHi = 0;
    for (Vec2 uv : mesh->uv) uHi = std::max(uHi, uv.x);
    // The texture coordinate runs from 0 to 1 across the whole outline, then is scaled and
    // shifted: 1 × 4 + 0.25.
    EXPECT_FLOAT_EQ(uHi, 4.25f);
    EXPECT_EQ(mr->sharedMaterial(0)->color, engine::Color::Hex(0x4cbf4a));
    // Resizing the collider afterwards must not reach the outline, which keeps both its address
    // and its corners.
    box->SetSize({9, 9});
    EXPECT_EQ(&g->GetPolygon(), &poly);   // made once
    EXPECT_EQ(g->GetPolygon()[1], (Vec2{2.5f, -0.5f}));
}

TEST_F(BlockTest, GroundWithASpriteKeepsItAndTakesOnlyTheColour) {
    Node* n = s.scene.CreateNode("Ground");
    n->AddComponent<engine::BoxCollider2D>();
    auto* sr = n->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::ArtRef("art/game/ground_top.svg");
    auto* g = n->AddComponent<Ground>();
    g->material.color = engine::Color::Hex(0x805030);
    s.Frame();
    EXPECT_EQ(sr->sprite.Path(), "art/game/ground_top.svg");
    EXPECT_EQ(sr->color, engine::Color::Hex(0x805030));
    // Ground adds a mesh renderer only where no sprite is there to be drawn, otherwise the two
    // would cover each other.
    EXPECT_EQ(n->GetComponent<engine::MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace kegloop::testing
