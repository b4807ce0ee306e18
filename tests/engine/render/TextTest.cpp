// Text: markup sizes and colours, line breaks, alignment, fallback faces, drawn pixels.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Text.h"

using namespace engine;

namespace {

// Lays out marked-up strings with the one TextEngine, checks the glyphs' sizes, colours, places
// and faces, and finally draws a layout and measures it in the pixels read back. The tests of a
// fixture reuse one layout object and each Layout() call replaces its contents, so values needed
// later are copied out first.
std::vector<int> SizesOf(const TextLayout& l) {
    std::vector<int> s;
    for (auto& g : l.glyphs) s.push_back(g.pixelSize);
    return s;
}

class TextTest : public rendertest::RenderTest {
protected:
    TextTest() : RenderTest(320, 160) {}
    TextEngine& text = TextEngine::Get();
    TextLayout layout;
};

}  // namespace

TEST_F(TextTest, FindsTheDisplayFaceAndTheCjkFallbackByFamily) {
    ASSERT_GE(text.FaceCount(), 3);
    EXPECT_EQ(text.FaceFamily(0), "Comfortaa");
    EXPECT_EQ(text.FaceFamily(text.FaceFor(U'A', 20)), "Comfortaa");
    for (char32_t cjk : {U'保', U'ボ', U'볼'}) EXPECT_EQ(text.FaceFamily(text.FaceFor(cjk, 20)), "WenQuanYi Micro Hei");
    // Only rules out the CJK face, so the check holds whichever of the other faces supplies the
    // letter.
    EXPECT_EQ(text.FaceFamily(text.FaceFor(U'Ж', 20)) == "WenQuanYi Micro Hei", false);
}

TEST_F(TextTest, MarkupSetsSizesAndColoursAndUnknownTagsShowAsWritten) {
    TextStyle style;
    style.size = 10;
    style.color = Color::White();
    struct Case {
        const char* text;
        std::vector<int> sizes;   // per visible glyph, at pixel scale 2
        std::vector<uint32_t> colors;
    };
    // Pixel size is style or tag size times the scale of 2: 10 gives 20, and size=30 gives 60.
    // Size and colour close independently, so in the fourth case b returns to 20 but stays blue. A
    // tag with an unreadable value is shown too: "<size=big>x" yields 11 glyphs.
    const Case cases[] = {
        {"ab", {20, 20}, {0xffffff, 0xffffff}},
        {"a<size=30>b</size>c", {20, 60, 20}, {0xffffff, 0xffffff, 0xffffff}},
        {"<color=#ff0000>a<color=#00ff00>b</color>c</color>d", {20, 20, 20, 20}, {0xff0000, 0x00ff00, 0xff0000, 0xffffff}},
        {"<size=5><color=#0000ff>a</size>b", {10, 20}, {0x0000ff, 0x0000ff}},
        {"<b>x", {20, 20, 20, 20}, {0xffffff, 0xffffff, 0xffffff, 0xffffff}},        // shown as "<b>x"
        {"<size=big>x", {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, std::vector<uint32_t>(11, 0xffffff)},
        {"a</color></size>b", {20, 20}, {0xffffff, 0xffffff}},                       // stray closers are dropped
    };
    for (const Case& c : cases) {
        text.Layout(c.text, style, 2, layout);
        EXPECT_EQ(SizesOf(layout), c.sizes) << c.text;
        // Stops here on a mismatch, because the loop below indexes the glyphs by the number of
        // expected colours.
        ASSERT_EQ(layout.glyphs.size(), c.colors.size()) << c.text;
        for (size_t i = 0; i < c.colors.size(); ++i) EXPECT_EQ(layout.glyphs[i].color, Color::Hex(c.colors[i])) << c.text << " #" << i;
    }
    style.richText = false;
    // With rich text off even a valid tag is plain text: nine characters of tag and the b make ten
    // glyphs.
    text.Layout("<size=30>b", style, 2, layout);
    EXPECT_EQ(layout.glyphs.size(), 10u);
}

TEST_F(TextTest, LineBreaksAndAlignmentPlaceLines) {
    TextStyle style;
    style.size = 20;
    for (const char* t : {"iiii\nWW", "iiii\\nWW"}) {   // a newline or the two characters \n
        style.align = HorizontalAlign::Left;
        text.Layout(t, style, 1, layout);
        ASSERT_EQ(layout.lines.size(), 2u) << t;
        EXPECT_GT(layout.lines[1].top, layout.lines[0].top);
        // Glyph 4 is the first W: the four i's are 0 to 3, and the break takes no glyph in either
        // spelling.
        EXPECT_EQ(layout.glyphs[4].position.x, 0) << "left: the second line starts at the left";
        float narrow = layout.lines[0].width, wide = layout.lines[1].width;
        float widest = std::max(narrow, wide);
        EXPECT_EQ(layout.size.x, widest);
        style.align = HorizontalAlign::Right;
        text.Layout(t, style, 1, layout);
        // The narrow line moves by the whole difference, and by half of it when centred: widths of
        // 20 and 50 would put it at 30 and at 15. The tolerance leaves room for one whole pixel.
        EXPECT_NEAR(layout.glyphs[0].position.x, widest - narrow, 1.01f);
        style.align = HorizontalAlign::Center;
        text.Layout(t, style, 1, layout);
        EXPECT_NEAR(layout.glyphs[0].position.x, (widest - narrow) / 2, 1.01f);
    }
    text.Layout("a\n\nb", style, 1, layout);
    EXPECT_EQ(layout.lines.size(), 3u);
    EXPECT_GT(layout.lines[1].height, 0) << "an empty line keeps its height";
}

TEST_F(TextTest, DrawnMarkupShowsItsColoursAndSizes) {
    TextStyle style;
    style.size = 20;
    style.align = HorizontalAlign::Left;
    text.Layout("<color=#ff0000>H</color><size=60><color=#0000ff>H</color></size>", style, 1, layout);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    struct Pass : ScreenPass {
        TextLayout* l;
        void DrawScreen(RenderContext& ctx) override { ctx.DrawText(*l, {10, 10}); }
    } pass;
    pass.l = &layout;
    scene.System<RenderSystem>().AddScreenPass(&pass);
    Render();
    // The render system was given the address of a local, so the pass is taken out before it goes
    // out of scope. A failed assertion inside Render() returns only from Render(), so this line
    // still runs.
    scene.System<RenderSystem>().RemoveScreenPass(&pass);
    // Rows that hold red and rows that hold blue: the blue H is three times as tall.
    int redTop = 1000, redBottom = -1, blueTop = 1000, blueBottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            rendertest::Rgba p = Pixel(x, y);
            // The thresholds take nearly pure colour and skip the dim edge pixels blended with the
            // black background. The comma keeps both updates under the one condition.
            if (p.r > 200 && p.g < 40 && p.b < 40) redTop = std::min(redTop, y), redBottom = std::max(redBottom, y);
            if (p.b > 200 && p.r < 40 && p.g < 40) blueTop = std::min(blueTop, y), blueBottom = std::max(blueBottom, y);
        }
    // A bottom still at -1 means no pixel matched, and the ratio below would be meaningless.
    ASSERT_GE(redBottom, 0);
    ASSERT_GE(blueBottom, 0);
    // Both end rows count, hence the + 1: rows 12 to 25 are 14 rows.
    float ratio = float(blueBottom - blueTop + 1) / float(redBottom - redTop + 1);
    EXPECT_NEAR(ratio, 3.0f, 0.35f);
    EXPECT_NEAR(redBottom, blueBottom, 2) << "both sit on one baseline";
}
