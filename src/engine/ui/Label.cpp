/*
 * Draws a text block inside a node's rectangle, keeping the layout until something it depends on
 * changes. A frame that lays out draws the text directly; a later draw with the same inputs bakes
 * it to a texture and uses that from then on. When the context is recording, DrawUI only notes its
 * inputs and returns before any layout or drawing.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.color == b.color && a.align == b.align && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText && a.wrapWidth == b.wrapWidth;
}
}  // namespace

void Label::DrawUI(RenderContext& ctx, const RectTransform& rect, float alpha, float) {
    if (text.empty()) return;
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    const Affine2& m = rect.toScreen();
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    if (!(sx > 0.001f && sy > 0.001f)) return;
    const Vec2 units = rect.rectSize();
    TextStyle style;
    style.size = fontSize;
    style.color = Color::White();  // the tint below carries the label's colour
    style.align = lineAlignment;
    style.lineSpacing = lineSpacing;
    style.richText = richText;
    style.wrapWidth = wordWrap && units.x > 0 ? units.x : 0;
    Vec2 rectPx{units.x * sx, units.y * sy};
    if (FrameRecord* r = ctx.record()) {
        // What the layout depends on, exactly; where it lands, within a pixel.
        r->Exact('l');
        r->Text(text);
        r->Bits(sx);
        r->Bits(style.size);
        r->Bits(style.lineSpacing);
        r->Bits(style.wrapWidth);
        // Shrink takes bit 0, rich text bit 1, and the two alignments start at bits 8 and 16, so
        // the values do not overlap.
        r->Exact(uint64_t(style.align) << 8 | uint64_t(alignment) << 16 | uint64_t(richText) << 1 | uint64_t(shrinkToFit));
        if (shrinkToFit) r->Bits(units.y);
        r->Tint(c);
        r->Pixel(m.Apply(rect.rectMin()));
        r->Pixel(rectPx);
        r->Turn(std::atan2(m.b, m.a) * kRad2Deg, std::hypot(rectPx.x, rectPx.y));
        return;
    }
    // Shrinking depends on the rectangle's height too; wrapping only on its width (in the style).
    bool relaid = false;
    // Position, tint and rotation are left out of the test, as they apply to a finished layout.
    if (text != laidText_ || laidScale_ != sx || !SameStyle(style, laidStyle_) || laidShrink_ != shrinkToFit ||
        (shrinkToFit && (laidRect_.x != units.x || laidRect_.y != units.y))) {
        TextEngine& engine = TextEngine::Get();
        engine.Layout(text, style, sx, layout_);
        // Smaller type, wrapped again at the same width in pixels, until the block fits.
        float k = 1;
        // At most four passes, since wrapping changes the block's shape each time; an empty block
        // ends the loop before the divisions.
        for (int pass = 0; shrinkToFit && pass < 4 && layout_.size.x > 0 && layout_.size.y > 0; ++pass) {
            float fit = std::min(rectPx.x / layout_.size.x, rectPx.y / layout_.size.y);
            if (fit >= 1) break;
            // The factor compounds over the passes, with 2% to spare: a block 400 pixels wide in a
            // space of 200 gives 0.5 * 0.98 = 0.49.
            k *= fit * 0.98f;
            TextStyle smaller = style;
            // Width up and scale down cancel out: 200 units at scale 2 and k 0.5 become 400 at
            // scale 1, still 400 pixels.
            smaller.wrapWidth = style.wrapWidth / k;
            engine.Layout(text, smaller, sx * k, layout_);
        }
        laidText_ = text;
        laidScale_ = sx;
        // The requested style is stored, not the shrunk one, so the next draw compares equal.
        laidStyle_ = style;
        laidShrink_ = shrinkToFit;
        laidRect_ = units;
        relaid = true;
        // The old texture shows the former layout.
        baked_ = {};
        bakedFor_ = nullptr;
    }
    Vec2 origin = m.Apply({0, 0});
    Vec2 lo = rect.rectMin();
    Vec2 rectTopLeft{origin.x + lo.x * sx, origin.y - (lo.y + units.y) * sy};
    Vec2 topLeft = layout_.Place(alignment, rectTopLeft, rectPx);
    float degrees = std::atan2(m.b, m.a) * kRad2Deg;
    if (std::fabs(degrees) < 0.01f) degrees = 0;
    // Baked once the text has held still for a frame.
    GlyphCache& glyphs = ctx.device().glyphs();
    // Text that changes at every draw never reaches this, which spares a bake per frame.
    if (!relaid && bakedFor_ != &glyphs) {
        baked_ = glyphs.Bake(layout_);
        bakedFor_ = &glyphs;
    }
    // Without a baked texture the text is drawn directly, and the bake is not repeated until a new
    // layout or another cache.
    if (bakedFor_ == &glyphs && baked_.texture) {
        Vec2 at = topLeft + baked_.offset;
        PixelRect dst{at.x, at.y, float(baked_.texture->width()), float(baked_.texture->height())};
        // The pivot is relative to the texture's corner, so the offset moves both.
        ctx.DrawTexture(*baked_.texture, dst, c, degrees, origin - at);
        return;
    }
    ctx.DrawText(layout_, topLeft, c, degrees, origin);
}

}  // namespace engine
