#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/render/RenderContext.h"

namespace engine {

void TextRenderer::Draw(RenderContext& ctx) {
    if (text.empty() || color.a <= 0) return;
    Affine2 m = ctx.ToPixels(node().LocalToWorld());
    float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    float pixelScale = characterSize * scaleY;
    if (!(pixelScale > 0) || !std::isfinite(pixelScale)) return;
    TextStyle style{fontSize, Color::White(), alignment, lineSpacing, richText};
    // Lay out again only when what shows changed (an idle frame does not re-measure).
    if (laidScale_ != pixelScale || laidText_ != text || laidStyle_.size != style.size || laidStyle_.align != style.align ||
        laidStyle_.lineSpacing != style.lineSpacing || laidStyle_.richText != style.richText) {
        TextEngine::Get().Layout(text, style, pixelScale, layout_);
        laidText_ = text;
        laidScale_ = pixelScale;
        laidStyle_ = style;
    }
    Vec2 anchorPx = m.Apply({0, 0});
    Vec2 topLeft = layout_.Place(anchor, anchorPx);
    float degrees = std::atan2(m.b, m.a) * kRad2Deg;
    if (std::fabs(degrees) < 0.01f) degrees = 0;
    ctx.DrawText(layout_, topLeft, color, degrees, anchorPx);
}

}  // namespace engine
