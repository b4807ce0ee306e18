// A frame is left undrawn only when it would look like the one on screen: positions within
// a pixel, colours, art and text exactly; recording draws nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/RenderFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// 180x320 pixels over 10 units: 32 pixels a unit.
constexpr float kPixel = 1.0f / 32.0f;

// Holds one sprite, one mesh and one label in front of a camera, together with the record of the
// frame taken as being on screen. The constructor ends by recording that baseline; a test then
// changes something and calls LooksAsShown(). Only Shown() moves the baseline, so a test that
// counts a redraw has to call it itself.
struct Stage {
    Stage() {
        device = RenderDevice::Headless(180, 320);
        Node* cam = scene.CreateNode("Main Camera");
        cam->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5;
        sprite = scene.CreateNode("sprite")->AddComponent<SpriteRenderer>();
        sprite->sprite.SetPath(rendertest::Fixture("circle.svg"));
        quad = scene.CreateNode("quad")->AddComponent<MeshRenderer>();
        quad->polygon = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        quad->material().color = Color::Hex(0x30a040);
        Node* canvas = scene.CreateNode("canvas");
        canvas->AddComponent<Canvas>();
        Node* l = scene.CreateNode("label");
        l->SetParent(canvas);
        l->AddComponent<RectTransform>()->sizeDelta = {600, 200};
        label = l->AddComponent<Label>();
        label->text = "17/45";
        label->fontSize = 60;
        // Has to come last: whatever is set after it would count as a change in every case.
        Shown();
    }
    /// True when the scene as it is now would look like it did at the last Shown().
    bool LooksAsShown() {
        // Recorded into a temporary, so asking leaves the baseline alone and small moves can add
        // up over several calls.
        FrameRecord now;
        scene.System<RenderSystem>().Record(*device, now);
        return now.LooksLike(shown);
    }
    void Shown() { scene.System<RenderSystem>().Record(*device, shown); }

    Scene scene;
    std::unique_ptr<RenderDevice> device;
    Camera* camera = nullptr;
    SpriteRenderer* sprite = nullptr;
    MeshRenderer* quad = nullptr;
    Label* label = nullptr;
    FrameRecord shown;
};

}  // namespace

TEST(FrameRecord, ChangesUnderAPixelAreIdleAndEverythingElseRedraws) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> change;
        bool looksAlike;
    };
    // The turns follow the same pixel rule as the moves. A point one unit from the centre travels
    // about 32 * 0.0017 = 0.06 pixels for a tenth of a degree, and about 2.8 pixels for five
    // degrees.
    const Case cases[] = {
        {"nothing", [](Stage&) {}, true},
        {"a sprite moved a third of a pixel", [](Stage& t) { t.sprite->node().SetLocalPosition({kPixel / 3, 0, 0}); }, true},
        {"a sprite moved two pixels", [](Stage& t) { t.sprite->node().SetLocalPosition({2 * kPixel, 0, 0}); }, false},
        {"a mesh moved a third of a pixel", [](Stage& t) { t.quad->node().SetLocalPosition({0, kPixel / 3, 0}); }, true},
        {"a mesh moved two pixels", [](Stage& t) { t.quad->node().SetLocalPosition({0, 2 * kPixel, 0}); }, false},
        {"a sprite turned a tenth of a degree", [](Stage& t) { t.sprite->node().SetLocalEulerAngles({0, 0, 0.1f}); }, true},
        {"a sprite turned five degrees", [](Stage& t) { t.sprite->node().SetLocalEulerAngles({0, 0, 5}); }, false},
        {"a sprite tinted", [](Stage& t) { t.sprite->color = Color::Hex(0xff0000); }, false},
        {"a mesh recoloured", [](Stage& t) { t.quad->material().color = Color::Hex(0x3040a0); }, false},
        {"other art", [](Stage& t) { t.sprite->sprite.SetPath(rendertest::Fixture("halves.svg")); }, false},
        {"a sprite switched off", [](Stage& t) { t.sprite->SetEnabled(false); }, false},
        {"a label's text", [](Stage& t) { t.label->text = "18/45"; }, false},
        {"a label's colour", [](Stage& t) { t.label->color = Color::Hex(0x202020); }, false},
        {"the background", [](Stage& t) { t.camera->backgroundColor = Color::Hex(0x101010); }, false},
        {"the output size", [](Stage& t) { t.device->ResizeHeadless(200, 320); }, false},
    };
    for (const Case& c : cases) {
        // A new stage for each case, so that no change carries over into the next comparison.
        Stage t;
        c.change(t);
        EXPECT_EQ(t.LooksAsShown(), c.looksAlike) << c.name;
    }
}

// Guards against comparing with the previous frame instead of the last drawn one, which would let
// a slow sprite drift without ever being redrawn.
TEST(FrameRecord, SlowDriftRedrawsOnceItAddsUpToAPixel) {
    Stage t;
    int redraws = 0;
    for (int f = 1; f <= 30; ++f) {
        t.sprite->node().SetLocalPosition({float(f) * kPixel * 0.2f, 0, 0});  // a fifth of a pixel a frame
        if (!t.LooksAsShown()) {
            ++redraws;
            // The baseline moves only on a redraw. Moved every frame, it would leave a difference
            // of 0.2 pixels each time, which counts as alike, and the count would stay at zero.
            t.Shown();
        }
    }
    // Thirty steps of 0.2 make six pixels. A redraw on every fifth frame gives 6 and on every
    // sixth gives 5; the bounds leave room for where exactly the limit falls.
    EXPECT_GE(redraws, 4);
    EXPECT_LE(redraws, 6);
}

TEST(FrameRecord, RecordingDrawsNothing) {
    Stage t;
    t.camera->backgroundColor = Color::Hex(0x204080);
    // A real draw first, so that the target holds a known picture for the recording to leave
    // untouched.
    t.scene.System<RenderSystem>().Render(*t.device);
    std::vector<uint8_t> before, after;
    int w = 0, h = 0;
    ASSERT_TRUE(t.device->ReadPixels(before, w, h));
    // Background, sprite and text all change after the draw, so a recording that painted any of
    // them would show up in the byte comparison.
    t.camera->backgroundColor = Color::Hex(0xff0000);
    t.sprite->node().SetLocalPosition({1, 1, 0});
    t.label->text = "moved";
    FrameRecord r;
    t.scene.System<RenderSystem>().Record(*t.device, r);
    ASSERT_TRUE(t.device->ReadPixels(after, w, h));
    EXPECT_EQ(before, after);
}
