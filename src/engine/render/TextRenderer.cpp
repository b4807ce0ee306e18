/*
 * Draws a node's text as one baked texture, in steps that feed each other: lay out, bake, draw.
 * The first two results are kept across frames, and a new layout drops the baked texture so that
 * the two stay in step.
 */
#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

void TextRenderer::Draw(RenderContext& ctx) {
    if (text.empty() || color.a <= 0) return;
    Affine2 m = ctx.ToPixels(node().LocalToWorld());
    float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    float pixelScale = characterSize * scaleY;
    if (!(pixelScale > 0) || !std::isfinite(pixelScale)) return;
    // Laid out in white, so a change of `color` is just a new tint at the draw and needs no new
    // texture.
    TextStyle style{fontSize, Color::White(), alignment, lineSpacing, richText};
    // Lay out again only when what shows changed (an idle frame does not re-measure).
    if (laidScale_ != pixelScale || laidText_ != text || laidStyle_.size != style.size || laidStyle_.align != style.align ||
        laidStyle_.lineSpacing != style.lineSpacing || laidStyle_.richText != style.richText) {
        TextEngine::Get().Layout(text, style, pixelScale, layout_);
        laidText_ = text;
        laidScale_ = pixelScale;
        laidStyle_ = style;
        bakedFor_ = nullptr;
    }
    // The block is drawn from one texture, made again only when the layout changes.
    GlyphCache& glyphs = ctx.device().glyphs();
    if (bakedFor_ != &glyphs) {
        baked_ = glyphs.Bake(layout_);
        bakedFor_ = &glyphs;
    }
    if (!baked_.texture) return;
    Vec2 anchorPx = m.Apply({0, 0});
    Vec2 topLeft = layout_.Place(anchor, anchorPx) + baked_.offset;
    float degrees = std::atan2(m.b, m.a) * kRad2Deg;
    if (std::fabs(degrees) < 0.01f) degrees = 0;
    PixelRect dst{topLeft.x, topLeft.y, float(baked_.texture->width()), float(baked_.texture->height())};
    // The block is placed as if unturned; the pivot is the anchor measured from the texture's
    // corner, so the text turns about the node's origin.
    ctx.DrawTexture(*baked_.texture, dst, color, degrees, anchorPx - topLeft);
}

}  // namespace engine
