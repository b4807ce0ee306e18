// What a canvas draws: images with their colour and fill, labels, group alpha.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// A 1080×1920 canvas on a 180×320 picture: six canvas units to a pixel.
class UiDrawTest : public rendertest::RenderTest {
protected:
    // Every test draws under this one canvas unless it adds another, so a picture holds just the
    // nodes the test itself creates.
    UiDrawTest() {
        canvasNode = scene.CreateNode("Canvas");
        canvasNode->AddComponent<Canvas>();
    }
    // The position is an offset from the parent's centre, in canvas units. With no parent given
    // the node goes straight under the canvas. Boxes are drawn in the order they are created, so a
    // test makes its background first.
    Image* Box(Vec2 at, Vec2 size, Color c, Node* parent = nullptr) {
        Node* n = scene.CreateNode("img", parent ? parent : canvasNode);
        n->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, size);
        n->SetLocalPosition({at.x, at.y, 0});
        auto* img = n->AddComponent<Image>();
        img->color = c;
        return img;
    }
    // Pixel of a canvas point from the centre.
    rendertest::Rgba Px(Vec2 p) const { return Pixel(int(90 + p.x / 6), int(160 - p.y / 6)); }
    Node* canvasNode = nullptr;
};

}  // namespace

TEST_F(UiDrawTest, ImagesFillTheirRectangleInTheirColourOverTheCameras) {
    Box({0, 0}, {600, 600}, Color::Hex(0xff0000));
    Box({150, 0}, {300, 300}, Color::Hex(0x0000ff));  // later: on top
    Render();
    // The red box spans pixels 40 to 140 across and the blue one 90 to 140. The point -200 lands
    // on 90 - 33.3, pixel 56, where there is only red; -400 lands on pixel 23, outside both.
    EXPECT_TRUE(rendertest::Near(Px({-200, 0}), Color::Hex(0xff0000)));
    EXPECT_TRUE(rendertest::Near(Px({150, 0}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(rendertest::Near(Px({-400, 0}), Color::Black()));
}

TEST_F(UiDrawTest, FillAmountShowsPartOfTheImage) {
    // The image reaches 300 units from the centre each way. A vertical quarter from the end covers
    // y from 150 to 300, so 250 is lit and 0 is not. The radial 0.6 sweeps 216 degrees from the
    // top: (-60, -200) lies at about 197 degrees and is shown, (-150, 150) at 315 is not.
    struct Case {
        FillMethod method;
        bool fromEnd;
        float amount;
        Vec2 shown, hidden;
    } cases[] = {
        {FillMethod::Horizontal, false, 0.5f, {-150, 0}, {150, 0}},
        {FillMethod::Horizontal, true, 0.5f, {150, 0}, {-150, 0}},
        {FillMethod::Vertical, false, 0.5f, {0, -150}, {0, 150}},
        {FillMethod::Vertical, true, 0.25f, {0, 250}, {0, 0}},
        {FillMethod::Radial, false, 0.25f, {120, 180}, {-150, 150}},   // clockwise from the top
        {FillMethod::Radial, true, 0.25f, {-120, 180}, {150, 150}},
        {FillMethod::Radial, false, 0.6f, {-60, -200}, {-150, 150}},
    };
    // One image serves all the cases, so each must set method, direction and amount, or it would
    // inherit them from the case before.
    Image* img = Box({0, 0}, {600, 600}, Color::Hex(0x00ff00));
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillFromEnd = c.fromEnd;
        img->SetFillAmount(c.amount);
        Render();
        SCOPED_TRACE(int(c.method) * 10 + c.fromEnd);
        EXPECT_TRUE(rendertest::Near(Px(c.shown), Color::Hex(0x00ff00)));
        EXPECT_TRUE(rendertest::Near(Px(c.hidden), Color::Black()));
    }
}

TEST_F(UiDrawTest, GroupAlphaFadesEverythingBelowAndLabelsDrawText) {
    Node* panel = scene.CreateNode("Panel", canvasNode);
    // The panel is stretched over the canvas, so its centre is the canvas centre and Px also holds
    // for the box inside it.
    panel->AddComponent<RectTransform>()->Stretch();
    auto* group = panel->AddComponent<CanvasGroup>();
    Box({0, 0}, {600, 600}, Color::White(), panel);
    group->alpha = 0.5f;
    Render();
    // White at half alpha over black gives 0.5 in each channel.
    EXPECT_TRUE(rendertest::Near(Px({0, 0}), Color{0.5f, 0.5f, 0.5f, 1}));
    group->alpha = 0;
    Render();
    EXPECT_TRUE(rendertest::Near(Px({0, 0}), Color::Black()));

    Node* title = scene.CreateNode("Title", canvasNode);
    title->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {900, 300});
    auto* label = title->AddComponent<Label>();
    label->text = "LEVEL 12";
    label->fontSize = 150;
    label->color = Color::Hex(0xffcc00);
    Render();
    // The panel is still at alpha 0, so the bright pixels counted below can come from the text
    // alone.
    int lit = 0;
    // The title's 900 by 300 units make 150 by 50 pixels around the centre (90, 160): columns 15
    // to 164, rows 135 to 184. The text colour has full red, which is why the red channel is
    // tested.
    for (int y = 160 - 25; y < 160 + 25; ++y)
        for (int x = 15; x < 165; ++x) lit += Pixel(x, y).r > 128;
    EXPECT_GT(lit, 40) << "the text's glyphs are drawn inside its rectangle";
    EXPECT_GT(label->drawnSize().x, 0);
    EXPECT_LT(label->drawnSize().x, 150) << "and fit in its 150 pixels";
}

TEST_F(UiDrawTest, ParticlesUnderACanvasDrawInTheCanvasOrderInCanvasUnits) {
    Box({0, 0}, {1080, 1920}, Color::Hex(0xff0000));  // a full-screen panel
    Node* sparkles = scene.CreateNode("Sparkles", canvasNode);
    sparkles->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {100, 100});
    sparkles->SetLocalPosition({300, 0, 0});
    // The node is off while the fields are set, so the system becomes active with its final
    // settings.
    sparkles->SetActive(false);
    auto* ps = sparkles->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = ParticleSpace::World;  // made local under a canvas, with a warning
    // With no steady rate, one burst of one and no speed, a single particle stays at the node's
    // own position, where the checks expect it.
    ps->rateOverTime = 0;
    ps->bursts = {{.count = 1}};
    ps->startSpeed = {0, 0};
    ps->shape = ParticleShape::Point;
    ps->startSize = {240, 240};  // canvas units
    ps->startColor = Color::Hex(0x00ff00);
    sparkles->SetActive(true);
    ps->Play();
    scene.RunFrames(1);
    Render();
    EXPECT_EQ(ps->simulationSpace, ParticleSpace::Local);
    EXPECT_TRUE(rendertest::Near(Px({300, 0}), Color::Hex(0x00ff00))) << "over the panel drawn before it";
    // Half of 240 units is 120, so a point 200 units up is outside the particle. Were the size
    // taken as pixels, it would reach 120 pixels up and cover this point, which is only about 33
    // pixels away.
    EXPECT_TRUE(rendertest::Near(Px({300, 200}), Color::Hex(0xff0000))) << "120 units across, not 240 pixels";
}

TEST_F(UiDrawTest, ThePointerGoesToTheCanvasDrawnOnTop) {
    Node* otherNode = scene.CreateNode("Other");
    auto* other = otherNode->AddComponent<Canvas>();
    Box({0, 0}, {600, 600}, Color::Hex(0xff0000));
    Node* second = scene.CreateNode("img", otherNode);
    second->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {600, 600});
    second->AddComponent<Image>()->color = Color::Hex(0x0000ff);
    Canvas* canvas = canvasNode->GetComponent<Canvas>();
    // The test doesn't say which canvas wins a tie, only that drawing and picking agree on it.
    // Going back to 0, 0 after each change checks that both still settle the tie alike.
    struct Step {
        int firstOrder, otherOrder;
    } steps[] = {{0, 0}, {1, 0}, {0, 0}, {0, 2}, {0, 0}};  // orders changed and changed back
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << st.firstOrder << " " << st.otherOrder);
        canvas->sortingOrder = st.firstOrder;
        other->sortingOrder = st.otherOrder;
        Render();
        // This is the centre of the picture in pixels, the same pixel that Px({0, 0}) reads. Both
        // boxes cover it, so the colour tells which one was hit.
        Graphic* hit = scene.System<UISystem>().RaycastTop({90, 160});
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(rendertest::Near(Px({0, 0}), hit->color)) << "what is seen on top takes the press";
    }
}
