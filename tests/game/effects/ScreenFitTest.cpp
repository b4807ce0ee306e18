/*
 * Checks what depends on the shape of the screen: the fitted camera view, the walls on its edges
 * and the background that covers it, along with camera shake and the colouring of pieces. Most
 * tests build an EffectScene of a given pixel size, add the components under test and run a frame
 * before measuring, since the fit and the walls are worked out while frames run. Expected sizes
 * are in world units, mostly as half extents from the centre of the view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/BackGroundManager.h"
#include "game/effects/CameraFit.h"
#include "game/effects/ColliderWithScreenSize.h"
#include "game/effects/ColorObjectController.h"
#include "game/effects/EffectScene.h"

namespace kegloop::testing {
namespace {

struct Screen {
    const char* name;
    Vec2 pixels;
    // The side that is not fixed by the 9 x 16 layout follows from the pixels: 1024 x 768 keeps a
    // half height of 8 and gets 8 * 1024 / 768 = 10.67 across, while 540 x 1170 keeps 4.5 across
    // and gets a half height of 9.75.
    float halfWidth, halfHeight;  // of the fitted view, world units
};
// The levels are laid out 9 wide and 16 high: a taller phone sees more above and below,
// a wider screen more at the sides.
const Screen kScreens[] = {
    {"9:16", {540, 960}, 4.5f, 8},
    {"4:3", {1024, 768}, 8 * 1024 / 768.0f, 8},
    {"9:19.5", {540, 1170}, 4.5f, 4.5f * 1170 / 540.0f},
};

TEST(ScreenFitTest, TheWallsInnerFacesLieOnTheVisibleEdgesOfEveryScreenShape) {
    for (const Screen& sc : kScreens) {
        SCOPED_TRACE(sc.name);
        EffectScene s(sc.pixels);
        s.camera->node().AddComponent<CameraFit>();
        auto* walls = s.scene.CreateNode("Screen Walls")->AddComponent<ColliderWithScreenSize>();
        s.Frames(1);
        EXPECT_NEAR(s.camera->orthographicSize, sc.halfHeight, 1e-4f);
        EXPECT_NEAR(walls->screenSize.x, sc.halfWidth, 1e-4f);
        EXPECT_NEAR(walls->screenSize.y, sc.halfHeight, 1e-4f);
        int layer = engine::Layers::NameToLayer("BackGround");
        for (auto [wall, side] : {std::pair{walls->leftCollider.Get(), -1.0f}, std::pair{walls->rightCollider.Get(), 1.0f}}) {
            ASSERT_NE(wall, nullptr);
            EXPECT_EQ(wall->parent(), &walls->node());
            EXPECT_EQ(wall->layer(), layer);
            ASSERT_NE(wall->GetComponent<engine::BoxCollider2D>(), nullptr);
            Vec3 scale = wall->lossyScale();
            EXPECT_FLOAT_EQ(scale.x, 4);
            EXPECT_NEAR(scale.y, 2 * sc.halfHeight, 1e-4f);
            // Steps from the wall's centre back towards the middle by half its thickness. On 9:16
            // the right wall's centre is at 6.5, so its inner face is at 6.5 - 2 = 4.5; side
            // mirrors this for the left one.
            float inner = wall->position().x - side * scale.x * 0.5f;
            EXPECT_NEAR(inner, side * sc.halfWidth, 1e-4f);
            EXPECT_NEAR(wall->position().y, 0, 1e-5f);
        }
        EXPECT_EQ(walls->rightCollider->name(), "RightCollider");
        EXPECT_EQ(walls->leftCollider->name(), "LeftCollider");

        // A ball thrown sideways bounces off the edge and stays on screen.
        Node* ball = s.scene.CreateNode("Ball");
        auto* rb = ball->AddComponent<engine::RigidBody2D>();
        rb->SetGravityScale(0);
        ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
        // Unhindered, 30 units a second for 60 frames would carry the ball about 30 units, far
        // past even the widest half width of 10.67, so ending inside shows that a wall stopped it.
        rb->SetVelocity({30, 0});
        s.Frames(60);
        EXPECT_LT(std::abs(ball->position().x), sc.halfWidth);
    }
}

TEST(ScreenFitTest, TheWallsFollowAResizedWindow) {
    EffectScene s({540, 960});
    s.camera->node().AddComponent<CameraFit>();
    auto* walls = s.scene.CreateNode("Screen Walls")->AddComponent<ColliderWithScreenSize>();
    s.Frames(1);
    engine::Input::SetScreenSize({1024, 768});
    s.Frames(1);
    EXPECT_NEAR(walls->screenSize.x, 8 * 1024 / 768.0f, 1e-4f);
    // The centre lies half the wall's thickness of 4 beyond the new edge: 10.67 + 2 = 12.67.
    EXPECT_NEAR(walls->rightCollider->position().x, 8 * 1024 / 768.0f + 2, 1e-4f);
}

TEST(ScreenFitTest, BackgroundsTakeTurnsAlongTheLevels) {
    // Levels count from 1, so the picture is (level - 1) modulo count: level 6 of 5 gives 0.
    // Levels below 1 wrap backwards instead of going negative, so 0 of 3 gives 2 and -1 of 3 gives
    // 1. A count of 0 gives 0, which is no valid index into an empty list.
    struct Case {
        int level, count, picture;
    } cases[] = {{1, 5, 0}, {6, 5, 0}, {11, 5, 0}, {5, 5, 4}, {1, 3, 0}, {2, 3, 1},
                 {3, 3, 2}, {4, 3, 0}, {13, 3, 0}, {0, 3, 2}, {-1, 3, 1}, {7, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.count));
        EXPECT_EQ(BackGroundManager::PictureIndex(c.level, c.count), c.picture);
    }

    EffectScene s;
    auto* bg = s.scene.CreateNode("Background", &s.camera->node())->AddComponent<engine::SpriteRenderer>();
    auto* m = s.scene.CreateNode("Managers")->AddComponent<BackGroundManager>();
    m->backGroundSR = bg;
    m->backGroundSprites = {engine::ArtRef("art/game/bg_01.svg"), engine::ArtRef("art/game/bg_02.svg"),
                           engine::ArtRef("art/game/bg_03.svg")};
    // With three pictures, (14 - 1) modulo 3 is 1, the second in the list.
    m->Set(14);  // chapter 2's second level
    EXPECT_EQ(bg->sprite.Path(), "art/game/bg_02.svg");
    EXPECT_EQ(m->currentLevel, 14);

    engine::Log::Capture log;
    m->backGroundSprites.clear();
    m->Set(3);  // nothing to show: the picture stays
    EXPECT_EQ(bg->sprite.Path(), "art/game/bg_02.svg");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(ScreenFitTest, TheBackgroundCoversTheWholeViewKeepingItsProportions) {
    for (const Screen& sc : kScreens) {
        SCOPED_TRACE(sc.name);
        EffectScene s(sc.pixels);
        auto device = engine::RenderDevice::Headless(int(sc.pixels.x), int(sc.pixels.y));  // reads the art's size
        s.camera->node().AddComponent<CameraFit>();
        auto* bg = s.scene.CreateNode("Background", &s.camera->node())->AddComponent<engine::SpriteRenderer>();
        auto* m = s.scene.CreateNode("Managers")->AddComponent<BackGroundManager>();
        m->backGroundSR = bg;
        m->backGroundSprites = {engine::ArtRef("art/game/bg_01.svg")};
        m->Set(1);
        s.Frames(1);
        Vec2 size = bg->WorldSize();
        EXPECT_GE(size.x, 2 * sc.halfWidth - 1e-3f);
        EXPECT_GE(size.y, 2 * sc.halfHeight - 1e-3f);
        // Covering alone would also pass for a picture that is far too large, so one side has to
        // match the view exactly. At 10 to 17.8, the 9:16 view is matched in width (9 x 16.02) and
        // the 9:19.5 view in height (10.96 x 19.5).
        EXPECT_TRUE(std::abs(size.x - 2 * sc.halfWidth) < 1e-3f || std::abs(size.y - 2 * sc.halfHeight) < 1e-3f);
        EXPECT_NEAR(size.x / size.y, 10 / 17.8f, 1e-3f);  // the picture's own shape
    }
}

TEST(ScreenFitTest, AShakeWandersThenTheCameraComesBackToWhereItRests) {
    EffectScene s;
    Node* cam = &s.camera->node();
    cam->SetLocalPosition({0.5f, 1, -10});  // a camera that rests off the rig's centre
    s.Frames(1);
    // The rest position is the camera's own local position as found by the first frame, not the
    // rig's centre; the distances below are measured from it.
    EXPECT_EQ(s.shake->defaultPos, (Vec3{0.5f, 1, -10}));
    s.shake->Shake(0.2f, 0.2f);
    float farthest = 0;
    for (int i = 0; i < 12; ++i) {
        s.Frames(1);
        farthest = std::max(farthest, (cam->localPosition() - s.shake->defaultPos).Length());
        // The shake moves the camera only within the picture plane; its depth has to stay put.
        EXPECT_FLOAT_EQ(cam->localPosition().z, -10);
    }
    EXPECT_GT(farthest, 0.05f);
    s.Frames(200);
    EXPECT_NEAR(cam->localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(cam->localPosition().y, 1, 1e-5f);

    // A new shake replaces the running one's power and time.
    s.shake->Shake(0.09f, 0.05f);
    s.Frames(1);
    s.shake->Shake(0.2f, 0.2f);
    // The second call's values stand alone, neither added to what was left of the first shake nor
    // compared with it.
    EXPECT_FLOAT_EQ(s.shake->shakePower, 0.2f);
    EXPECT_FLOAT_EQ(s.shake->shakeTimer, 0.2f);
    s.Frames(3);
    // The timer runs down with the frames: three of them at 1/60 s take 0.05 off, leaving 0.15.
    EXPECT_NEAR(s.shake->shakeTimer, 0.2f - 3 / 60.0f, 1e-5f);
}

TEST(ScreenFitTest, ColouredPiecesButBrownAndRoundOnesBecomeGround) {
    struct Case {
        ObjectColor color;
        bool isCircle;
        const char* tag;
    } cases[] = {{ObjectColor::brown, false, "Block"}, {ObjectColor::green, false, "Ground"},
                 {ObjectColor::green, true, "Block"},  {ObjectColor::orange, false, "Ground"}};
    EffectScene s;
    std::vector<engine::Color> colors;
    // The red part grows by 0.2 per entry, so no two colours are equal and a wrong index shows up
    // in the comparison.
    for (int i = 0; i < 6; ++i) colors.push_back(engine::Color{float(i) / 5, 0.5f, 0.5f, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.color));
        Node* n = s.scene.CreateNode("Piece");
        // The node is switched off before the component is added, so that its list, colour and
        // shape are set by the time it wakes; on an active node it could wake before they are.
        n->SetActive(false);
        n->SetTag("Block");
        auto* sr = n->AddComponent<engine::SpriteRenderer>();
        auto* piece = n->AddComponent<ColorObjectController>();
        piece->listColor = colors;
        piece->color = c.color;
        piece->isCircle = c.isCircle;
        n->SetActive(true);  // wakes with its colour
        EXPECT_EQ(sr->color, colors[size_t(c.color)]);
        EXPECT_EQ(n->tag(), c.tag);
    }
    engine::Log::Capture log;
    Node* n = s.scene.CreateNode("Bad");
    n->AddComponent<engine::SpriteRenderer>();
    // The list is left empty here, and 9 would also be past the six colours used above. The call
    // has to report this in the log and return.
    n->AddComponent<ColorObjectController>()->ChangeColor(ObjectColor(9));
    EXPECT_TRUE(log.Contains("has no colour 9"));
}

}  // namespace
}  // namespace kegloop::testing

namespace kegloop::testing {
namespace {

TEST(ScreenFitTest, ALandscapeWindowShowsTheWholeDesignAreaInAColumnWithWallsOnItsEdges) {
    struct Case {
        const char* name;
        Vec2 pixels;
        float clip;       // column width, 0: the whole view
        float halfWidth;  // where the walls' inner faces are
    };
    // The view is cut to a column only when it would be wider than 12. The tablet is exactly 2 * 8
    // * 768 / 1024 = 12 wide and stays whole; the 1024 x 600 window would show about 27.3, so it
    // is clipped to 12 and its walls move in to 6.
    const Case cases[] = {
        {"9:16 phone", {540, 960}, 0, 4.5f},
        {"9:19.5 phone", {540, 1170}, 0, 4.5f},
        {"3:4 tablet", {768, 1024}, 0, 6},
        {"4:3 window", {1024, 768}, 12, 6},
        {"1024x600 window", {1024, 600}, 12, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectScene s(c.pixels);
        auto* fit = s.camera->node().AddComponent<CameraFit>();
        fit->widest = 12;
        auto* walls = s.scene.CreateNode("Screen Walls")->AddComponent<ColliderWithScreenSize>();
        s.Frames(1);
        // The design area's 9 x 16 are always on screen.
        Vec2 half = s.camera->HalfExtents();
        EXPECT_GE(half.x, 4.5f - 1e-4f);
        EXPECT_GE(half.y, 8 - 1e-4f);
        EXPECT_NEAR(s.camera->clipWidth, c.clip, 1e-4f);
        EXPECT_NEAR(walls->screenSize.x, c.halfWidth, 1e-4f);
        // Taking half the wall's thickness off its centre gives the inner face, which has to lie
        // on the column's edge, not the window's.
        EXPECT_NEAR(walls->rightCollider->position().x - 2, c.halfWidth, 1e-4f);
        EXPECT_NEAR(walls->leftCollider->position().x + 2, -c.halfWidth, 1e-4f);
    }
}

}  // namespace
}  // namespace kegloop::testing
