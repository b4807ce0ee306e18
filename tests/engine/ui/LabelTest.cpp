// Labels: text wrapped to a width, and a still label drawn from one baked texture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderFixture.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The text of each laid-out line (glyphs only: blanks are not placed).
std::vector<std::u32string> Lines(const TextLayout& l) {
    std::vector<std::u32string> out;
    for (const TextLine& line : l.lines) {
        std::u32string s;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) s += char32_t(l.glyphs[size_t(g)].codepoint);
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(TextWrapTest, LinesBreakAtBlanksOrBetweenCharactersAndStayInsideTheWidth) {
    TextEngine& engine = TextEngine::Get();
    ASSERT_GT(engine.FaceCount(), 0);
    TextStyle style;
    style.size = 40;
    style.align = HorizontalAlign::Left;
    const float word = engine.Measure("Swipe", style, 1).x;  // about the width of one short word
    struct Case {
        const char* text;
        float width;  // style units
        std::vector<std::u32string> lines;
    } cases[] = {
        {"Swipe to cut", 0, {U"Swipetocut"}},                          // no width: one line
        {"Swipe to cut", word * 1.8f, {U"Swipeto", U"cut"}},           // words stay whole
        {"Swipe   rope cut", word * 1.2f, {U"Swipe", U"rope", U"cut"}},  // a run of blanks is one break
        {"Swipe\nto cut", word * 3, {U"Swipe", U"tocut"}},             // explicit breaks still break
        {"Unbreakable", word * 0.8f, {}},                              // a long word breaks between characters
        {"切断绳子让球落下", word * 1.2f, {}},                           // so does text without blanks
        {"<color=#ff0000>Swipe to</color> cut", word * 1.8f, {U"Swipeto", U"cut"}},  // markup is not text
    };
    TextLayout layout, unwrapped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        style.wrapWidth = c.width;
        engine.Layout(c.text, style, 1.5f, layout);
        std::vector<std::u32string> lines = Lines(layout);
        if (!c.lines.empty()) EXPECT_EQ(lines, c.lines);
        else EXPECT_GT(lines.size(), 1u);
        for (const TextLine& l : layout.lines) {
            if (c.width > 0) EXPECT_LE(l.width, c.width * 1.5f + 0.5f) << "every line fits the width in pixels";
            EXPECT_GT(l.height, 0);
        }
        for (size_t i = 1; i < layout.lines.size(); ++i)
            EXPECT_FLOAT_EQ(layout.lines[i].top, layout.lines[i - 1].top + layout.lines[i - 1].height);
        if (!layout.glyphs.empty()) {
            const TextLine& first = layout.lines.front();
            EXPECT_EQ(layout.glyphs[size_t(first.firstGlyph)].position.x, 0) << "lines start at the left edge";
        }
        TextStyle oneLine = style;
        oneLine.wrapWidth = 0;
        engine.Layout(c.text, oneLine, 1.5f, unwrapped);
        std::u32string all, want;
        for (const auto& l : lines) all += l;
        for (const auto& l : Lines(unwrapped)) want += l;
        EXPECT_EQ(all, want) << "wrapping loses and repeats no character";
    }
    // Markup colours reach the words moved to the next line.
    style.wrapWidth = word * 1.8f;
    engine.Layout("Swipe <color=#ff0000>to cut</color>", style, 1, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.glyphs.back().color, Color::Hex(0xff0000));
}

namespace {

// A 1080×1920 canvas on a 180×320 picture: six canvas units to a pixel.
class LabelDrawTest : public rendertest::RenderTest {
protected:
    LabelDrawTest() {
        canvasNode = scene.CreateNode("Canvas");
        canvasNode->AddComponent<Canvas>();
    }
    Label* MakeLabel(const char* text, Vec2 size) {
        Node* n = scene.CreateNode("Label", canvasNode);
        n->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, size);
        auto* l = n->AddComponent<Label>();
        l->text = text;
        l->fontSize = 120;
        return l;
    }
    int DrawCalls() { return scene.System<RenderSystem>().stats().drawCalls; }
    Node* canvasNode = nullptr;
};

}  // namespace

TEST_F(LabelDrawTest, WrappedLabelsKeepToTheirRectangleAndShrinkToFitItsHeight) {
    Label* label = MakeLabel("Cut the rope to drop the ball", {600, 1200});
    Render();
    EXPECT_EQ(label->drawnLines(), 1);
    EXPECT_GT(label->drawnSize().x, 100) << "without wrapping the line runs past the 100-pixel rectangle";

    label->wordWrap = true;
    Render();
    EXPECT_GT(label->drawnLines(), 2);
    EXPECT_LE(label->drawnSize().x, 100.5f);
    EXPECT_GT(label->drawnSize().y, 40);

    // Too tall for its rectangle: smaller type, still wrapped at the rectangle's width.
    label->node().GetComponent<RectTransform>()->sizeDelta = {600, 240};
    label->shrinkToFit = true;
    Render();
    EXPECT_LE(label->drawnSize().y, 40.5f);
    EXPECT_LE(label->drawnSize().x, 100.5f);
    EXPECT_GT(label->drawnLines(), 1) << "shrinking keeps the width to wrap in";
}

TEST_F(LabelDrawTest, StillTextIsOneDrawAndLooksTheSameAsGlyphByGlyph) {
    camera->SetEnabled(false);  // only the canvas draws
    MakeLabel("LEVEL <color=#ff0000>12</color>", {1000, 400});
    Render();  // the frame the text appears: glyph by glyph
    const int glyphDraws = DrawCalls();
    const std::vector<uint8_t> glyphPixels = pixels;
    Render();
    const int bakedDraws = DrawCalls();
    EXPECT_GE(glyphDraws - bakedDraws, 6) << "eight glyphs became one copy";
    int different = 0;
    for (size_t i = 0; i < pixels.size(); ++i) different += std::abs(int(pixels[i]) - int(glyphPixels[i])) > 8;
    EXPECT_EQ(different, 0) << "the baked text is the same picture";
    Render();
    EXPECT_EQ(DrawCalls(), bakedDraws);
}

TEST_F(LabelDrawTest, ChangedTextShowsAtOnceAndIsBakedAgainOnceItHoldsStill) {
    camera->SetEnabled(false);
    Label* label = MakeLabel("111", {1000, 400});
    Render();
    Render();
    const int bakedDraws = DrawCalls();
    auto lit = [&] {
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) n += pixels[i] > 128;
        return n;
    };
    const int ones = lit();
    label->SetText("888");
    Render();
    EXPECT_GT(DrawCalls(), bakedDraws) << "drawn glyph by glyph the frame it changes";
    const int eights = lit();
    EXPECT_GT(eights, ones) << "the new text shows in that frame";
    Render();
    EXPECT_EQ(DrawCalls(), bakedDraws);
    EXPECT_EQ(lit(), eights);
    // A text that changes every frame is never baked (no texture per frame).
    for (int i = 0; i < 3; ++i) {
        label->SetText(std::to_string(100 + i));
        Render();
        EXPECT_GT(DrawCalls(), bakedDraws);
    }
}
