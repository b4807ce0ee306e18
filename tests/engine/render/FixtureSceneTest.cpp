// A small scene of a circle, a polygon, a line and a text drawn headless: each shows its
// colour where it should and nowhere else.
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;
using rendertest::Near;

namespace {

class FixtureScene : public rendertest::RenderTest {
protected:
    explicit FixtureScene(int w = 180, int h = 320) : RenderTest(w, h) {}
    SpriteRenderer* Sprite(const char* file, Vec2 at) {
        Node* n = scene.CreateNode(file);
        n->SetLocalPosition({at.x, at.y, 0});
        auto* s = n->AddComponent<SpriteRenderer>();
        s->sprite.SetPath(rendertest::Fixture(file));
        return s;
    }
    MeshRenderer* Quad(Vec2 at, float half, Color c, int order = 0) {
        Node* n = scene.CreateNode("quad");
        n->SetLocalPosition({at.x, at.y, 0});
        auto* m = n->AddComponent<MeshRenderer>();
        m->polygon = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        m->material().color = c;
        m->sortingOrder = order;
        return m;
    }
};

// A picture past the size where SDL's software triangles overflowed (about 2048x3880).
class LargePicture : public FixtureScene {
protected:
    LargePicture() : FixtureScene(2048, 4096) {}
};

}  // namespace

TEST_F(LargePicture, TexturedMeshOverTheWholePictureDrawsItsArt) {
    // 10 units high: a quad of 4.8 units is about 1970 pixels square of halves.svg.
    MeshRenderer* quad = Quad({0, 0}, 2.4f, Color::White());
    quad->material().texture.SetPath(rendertest::Fixture("halves.svg"));
    // Every corner far into the texture (half an art along: the halves swap).
    quad->material().textureOffset = {0.5f, 0.5f};
    for (float turn : {0.0f, 180.0f}) {
        quad->node().SetLocalRotation(turn);
        Render();
        for (float y : {-2.2f, 0.0f, 2.2f}) {
            EXPECT_TRUE(Near(At({-1.2f, y}), Color::Hex(turn == 0 ? 0x0000ff : 0xff0000))) << turn << " " << y;
            EXPECT_TRUE(Near(At({0, 4.8f}), Color::Black()));
        }
    }
}

TEST_F(FixtureScene, CirclePolygonLineAndTextShowTheirColoursAtKnownPixels) {
    // 180x320 pixels, 10 units high: 32 pixels per unit.
    Sprite("circle.svg", {-1.5f, 2})->node().SetLocalScale({2, 2, 1});   // 64 px across
    Node* tri = scene.CreateNode("triangle");
    tri->SetLocalPosition({1.4f, 2, 0});
    auto* mesh = tri->AddComponent<MeshRenderer>();
    mesh->polygon = {{-1, -1}, {1, -1}, {0, 1}};
    mesh->material().color = Color::Hex(0x00ff00);
    auto* line = scene.CreateNode("line")->AddComponent<LineRenderer>();
    line->positions = {{-2, -1, 0}, {2, -1, 0}};
    line->SetWidth(0.25f);
    line->SetColor(Color::Hex(0x0000ff));
    Node* label = scene.CreateNode("label");
    label->SetLocalPosition({0, -3, 0});
    auto* text = label->AddComponent<TextRenderer>();
    text->text = "<color=#ffff00>HH</color>";
    text->fontSize = 50;   // 1 unit = 32 px

    Render();
    EXPECT_TRUE(Near(Pixel(2, 2), Color::Black()));
    EXPECT_TRUE(Near(At({-1.5f, 2}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(At({-1.5f, 2.85f}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(At({-1.5f + 0.85f, 2 + 0.85f}), Color::Black())) << "a circle, not its square";
    EXPECT_TRUE(Near(At({1.4f, 1.6f}), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(At({1.4f - 0.8f, 2.6f}), Color::Black())) << "a triangle, not its bounds";
    EXPECT_TRUE(Near(At({0, -1}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(Near(At({1.9f, -1.05f}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(Near(At({0, -1.3f}), Color::Black())) << "the line is 0.25 units wide";
    EXPECT_TRUE(Near(At({2.3f, -1}), Color::Black())) << "the line ends at its last point";

    // The text: yellow strokes around its anchor, nothing of another hue.
    Vec3 anchor = camera->WorldToScreenPoint({0, -3, 0});
    int yellow = 0, other = 0;
    for (int y = int(anchor.y) - 20; y <= int(anchor.y) + 20; ++y)
        for (int x = int(anchor.x) - 40; x <= int(anchor.x) + 40; ++x) {
            rendertest::Rgba p = Pixel(x, y);
            if (p.r > 230 && p.g > 230 && p.b < 30) ++yellow;
            else if (p.b > 30 || std::abs(p.r - p.g) > 30) ++other;
        }
    EXPECT_GT(yellow, 80);
    EXPECT_EQ(other, 0);
}

TEST_F(FixtureScene, SortingLayerThenOrderThenDepthDecideWhatIsOnTop) {
    SortingLayers::Set({"Back", "Default", "Front"});
    struct Case {
        const char* name;
        const char* layerA; int orderA; float zA;
        const char* layerB; int orderB; float zB;
        bool aOnTop;
    };
    const Case cases[] = {
        {"later in the tree wins a tie", "Default", 0, 0, "Default", 0, 0, false},
        {"higher order", "Default", 3, 0, "Default", 1, 0, true},
        {"layer beats order", "Front", -5, 0, "Default", 9, 0, true},
        {"back layer under default", "Back", 9, 0, "Default", 0, 0, false},
        {"nearer z on top", "Default", 0, -1, "Default", 0, 2, true},
        {"order beats depth", "Default", 0, 5, "Default", -1, -5, true},
    };
    for (const Case& c : cases) {
        MeshRenderer* a = Quad({0, 0}, 1, Color::Hex(0xff0000));
        MeshRenderer* b = Quad({0.5f, 0}, 1, Color::Hex(0x0000ff));
        a->sortingLayerName = c.layerA;
        a->sortingOrder = c.orderA;
        a->node().SetLocalPosition({0, 0, c.zA});
        b->sortingLayerName = c.layerB;
        b->sortingOrder = c.orderB;
        b->node().SetLocalPosition({0.5f, 0, c.zB});
        Render();
        EXPECT_TRUE(Near(At({0.25f, 0}), Color::Hex(c.aOnTop ? 0xff0000 : 0x0000ff))) << c.name;
        scene.DestroyImmediate(&a->node());
        scene.DestroyImmediate(&b->node());
    }
    SortingLayers::Set({"Default"});
}

TEST_F(FixtureScene, SpritesHonourPivotRotationFlipAndMirroring) {
    // pivot.svg: 1 x 4 units of green with its pivot at the bottom middle.
    SpriteRenderer* tall = Sprite("pivot.svg", {2, -2});
    Render();
    EXPECT_TRUE(Near(At({2, -1.8f}), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(At({2, 1.8f}), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(At({2, -2.3f}), Color::Black())) << "nothing below the pivot";
    tall->node().SetLocalRotation(90);   // counter-clockwise about the pivot: it now points to -x
    // The first frame of a new turn and the frames it holds take different paths.
    for (int frame = 0; frame < 2; ++frame) {
        Render();
        EXPECT_TRUE(Near(At({-1.5f, -2}), Color::Hex(0x00ff00))) << frame;
        EXPECT_TRUE(Near(At({2, -1.0f}), Color::Black())) << frame;
        EXPECT_TRUE(Near(At({2.3f, -2}), Color::Black())) << frame;
    }
    scene.DestroyImmediate(&tall->node());

    // halves.svg: 2 x 2 units, red left and blue right.
    SpriteRenderer* halves = Sprite("halves.svg", {0, 2});
    struct Case { const char* name; bool flipX; float scaleX; float rotation; uint32_t left; };
    const Case cases[] = {
        {"as drawn", false, 1, 0, 0xff0000},
        {"flipX", true, 1, 0, 0x0000ff},
        {"negative x scale", false, -1, 0, 0x0000ff},
        {"flip and negative scale cancel", true, -1, 0, 0xff0000},
        {"half turn", false, 1, 180, 0x0000ff},
        // Many screens wide: the software renderer draws only the part that reaches the screen.
        {"far past the screen, turned a little", false, 100, 30, 0xff0000},
        {"far past the screen, half turn", false, 100, 180, 0x0000ff},
        {"far past the screen, flipped and turned", true, 100, 180, 0xff0000},
    };
    for (const Case& c : cases) {
        halves->flipX = c.flipX;
        halves->node().SetLocalScale({c.scaleX, 1, 1});
        halves->node().SetLocalRotation(c.rotation);
        for (int frame = 0; frame < 2; ++frame) {
            Render();
            EXPECT_TRUE(Near(At({-0.5f, 2}), Color::Hex(c.left))) << c.name << " frame " << frame;
            EXPECT_TRUE(Near(At({0.5f, 2}), Color::Hex(c.left == 0xff0000 ? 0x0000ff : 0xff0000))) << c.name << " frame " << frame;
        }
    }

    // Many screens across and turned: each corner of the screen shows its side of the art
    // (the seam runs through (0, 2) at 30 degrees), none is cut away.
    halves->flipX = false;
    halves->node().SetLocalScale({30, 30, 1});
    halves->node().SetLocalRotation(30);
    for (int frame = 0; frame < 2; ++frame) {
        Render();
        EXPECT_TRUE(Near(At({2.7f, 4.9f}), Color::Hex(0x0000ff))) << frame;
        EXPECT_TRUE(Near(At({-2.7f, 4.9f}), Color::Hex(0xff0000))) << frame;
        EXPECT_TRUE(Near(At({-2.7f, -4.9f}), Color::Hex(0xff0000))) << frame;
        EXPECT_TRUE(Near(At({2.7f, -4.9f}), Color::Hex(0xff0000))) << frame;
    }
}

TEST_F(FixtureScene, MaterialTextureOffsetScrollsAndWrapsTheArt) {
    MeshRenderer* quad = Quad({0, 0}, 2, Color::White());
    quad->material().texture.SetPath(rendertest::Fixture("halves.svg"));
    Render();
    EXPECT_TRUE(Near(At({-1, 0}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(At({1, 0}), Color::Hex(0x0000ff)));
    quad->material().textureOffset = {0.5f, 0};   // half a texture along: the halves swap
    Render();
    EXPECT_TRUE(Near(At({-1, 0}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(Near(At({1, 0}), Color::Hex(0xff0000)));
    quad->material().textureOffset = {0, 0};
    quad->material().textureScale = {2, 1};   // twice across: red, blue, red, blue
    Render();
    EXPECT_TRUE(Near(At({-1.5f, 0}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(At({-0.5f, 0}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(Near(At({0.5f, 0}), Color::Hex(0xff0000)));
    quad->material().color = Color::Hex(0x00ff00);  // colour multiplies the texture
    Render();
    EXPECT_TRUE(Near(At({-1.5f, 0}), Color::Black()));

    // Many screens across and turned (the seam runs through (0, 2) at 30 degrees): each
    // corner of the screen shows its side of the art.
    quad->material().color = Color::White();
    quad->material().textureScale = {1, 1};
    quad->node().SetLocalPosition({0, 2, 0});
    quad->node().SetLocalScale({50, 50, 1});
    quad->node().SetLocalRotation(30);
    Render();
    EXPECT_TRUE(Near(At({2.7f, 4.9f}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(Near(At({-2.7f, 4.9f}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(At({-2.7f, -4.9f}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(At({2.7f, -4.9f}), Color::Hex(0xff0000)));
}

TEST_F(FixtureScene, OutlandishSizesDrawWithoutOverflowing) {
    // Past the int range in pixels floats cannot place art exactly: these must only draw
    // without overflowing a conversion (the sanitizer build traps that) or crashing SDL.
    struct Case {
        const char* what;
        std::function<void(Node*)> make;
        int centre = -1;  // the colour it must give the middle of the screen, when it is sure
    } cases[] = {
        {"textured mesh", [](Node* n) {
             auto* m = n->AddComponent<MeshRenderer>();
             m->polygon = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
             m->material().texture.SetPath(rendertest::Fixture("halves.svg"));
             n->SetLocalScale({1e9f, 1e9f, 1});
             n->SetLocalRotation(30);
         }},
        {"texture repeated 1e20 times", [](Node* n) {
             auto* m = n->AddComponent<MeshRenderer>();
             m->polygon = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
             m->material().texture.SetPath(rendertest::Fixture("halves.svg"));
             m->material().textureScale = {1e20f, 1};
         }},
        {"turned sprite", [](Node* n) {
             auto* s = n->AddComponent<SpriteRenderer>();
             s->sprite.SetPath(rendertest::Fixture("halves.svg"));
             s->size = {1e9f, 1e9f};
             n->SetLocalRotation(30);
         }},
        {"round-capped line", [](Node* n) {
             auto* l = n->AddComponent<LineRenderer>();
             l->roundCaps = true;
             l->SetPositions({{0, 0, 0}, {1, 1, 0}});
             l->SetWidth(1e9f);
             l->SetColor(Color::Hex(0x00ff00));
         }, 0x00ff00},
    };
    for (const Case& c : cases) {
        Node* n = scene.CreateNode(c.what);
        c.make(n);
        for (int frame = 0; frame < 2; ++frame) Render();  // a held turn takes another path
        if (c.centre >= 0) EXPECT_TRUE(Near(At({0, 0}), Color::Hex(uint32_t(c.centre)))) << c.what;
        scene.DestroyImmediate(n);
    }
}

TEST_F(FixtureScene, SharedMaterialsChangeTogetherAndOwnCopiesStayApart) {
    auto shared = std::make_shared<Material>();
    shared->color = Color::Hex(0xff0000);
    MeshRenderer* a = Quad({-1.5f, 0}, 0.5f, Color::White());
    MeshRenderer* b = Quad({1.5f, 0}, 0.5f, Color::White());
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    shared->color = Color::Hex(0x0000ff);
    Render();
    EXPECT_TRUE(Near(At({-1.5f, 0}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(Near(At({1.5f, 0}), Color::Hex(0x0000ff)));
    a->material().color = Color::Hex(0x00ff00);   // a's own copy from now on
    a->material().SetFloat("_Fill", 0.5f);
    Render();
    EXPECT_TRUE(Near(At({-1.5f, 0}), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(At({1.5f, 0}), Color::Hex(0x0000ff)));
    EXPECT_EQ(shared->color, Color::Hex(0x0000ff));
    EXPECT_FALSE(shared->HasProperty("_Fill"));
    EXPECT_EQ(a->sharedMaterial()->GetFloat("_Fill"), 0.5f);
}

TEST_F(FixtureScene, CameraDrawsIntoItsTextureWhichASpriteShows) {
    Node* n = scene.CreateNode("texture camera");
    n->SetLocalPosition({100, 0, -10});
    auto* texCam = n->AddComponent<Camera>();
    texCam->orthographicSize = 1;
    texCam->backgroundColor = Color::Hex(0xff00ff);
    texCam->targetTexture = RenderTexture::Create(device->sdl(), 32, 32);
    ASSERT_TRUE(texCam->targetTexture);
    Quad({100, 0}, 0.5f, Color::Hex(0x00ff00));   // only the texture camera sees it
    auto* screen = scene.CreateNode("screen")->AddComponent<SpriteRenderer>();
    screen->SetTexture(texCam->targetTexture, 16);   // 2 x 2 units
    Render();
    EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(At({0.8f, 0.8f}), Color::Hex(0xff00ff)));
    EXPECT_TRUE(Near(At({1.5f, 0}), Color::Black()));
}

TEST_F(FixtureScene, LinesInLocalSpaceFollowTheirNode) {
    Node* n = scene.CreateNode("rope");
    n->SetLocalPosition({1, 1, 0});
    n->SetLocalRotation(90);
    auto* line = n->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {{0, 0, 0}, {2, 0, 0}};   // local +x is world +y
    line->SetWidth(0.3f);
    line->SetColor(Color::Hex(0xff0000));
    Render();
    EXPECT_TRUE(Near(At({1, 2}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(At({2, 1}), Color::Black()));
    line->useWorldSpace = true;   // the same points taken as world points
    Render();
    EXPECT_TRUE(Near(At({1, 0}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(At({1, 2}), Color::Black()));
}

TEST_F(FixtureScene, CamerasDrawInDepthOrderEachOverTheLayersItsMaskAdmits) {
    // A second camera over the same view that draws only layer 5, without clearing.
    Node* overlayNode = scene.CreateNode("overlay camera");
    overlayNode->SetLocalPosition({0, 0, -10});
    auto* overlay = overlayNode->AddComponent<Camera>();
    overlay->depth = 1;
    overlay->clearBackground = false;
    overlay->cullingMask = 1 << 5;
    camera->cullingMask = ~(1 << 5);
    MeshRenderer* world = Quad({0, 0}, 1, Color::Hex(0xff0000), 100);   // high order, but the earlier camera
    MeshRenderer* top = Quad({0.5f, 0}, 1, Color::Hex(0x0000ff), -100);
    top->node().SetLayer(5);
    Render();
    EXPECT_TRUE(Near(At({0.25f, 0}), Color::Hex(0x0000ff))) << "the deeper camera draws last";
    EXPECT_TRUE(Near(At({-0.75f, 0}), Color::Hex(0xff0000))) << "and keeps what the first drew";
    overlay->depth = -1;   // now it draws first and the main camera clears it away
    Render();
    EXPECT_TRUE(Near(At({1.25f, 0}), Color::Black()));
    EXPECT_TRUE(Near(At({0.25f, 0}), Color::Hex(0xff0000)));
    world->node().SetActive(false);
    Render();
    EXPECT_TRUE(Near(At({-0.75f, 0}), Color::Black())) << "inactive nodes are not drawn";
}
