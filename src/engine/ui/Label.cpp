#include "engine/ui/Label.h"

#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.color == b.color && a.align == b.align && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText;
}
}  // namespace

void Label::DrawUI(RenderContext& ctx, const RectTransform& rect, float alpha, float) {
    if (text.empty()) return;
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    const Affine2& m = rect.toScreen();
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    if (!(sx > 0.001f && sy > 0.001f)) return;
    TextStyle style;
    style.size = fontSize;
    style.color = Color::White();  // the tint below carries the label's colour
    style.align = lineAlignment;
    style.lineSpacing = lineSpacing;
    style.richText = richText;
    Vec2 rectPx{rect.rectSize().x * sx, rect.rectSize().y * sy};
    if (text != laidText_ || laidScale_ != sx || !SameStyle(style, laidStyle_)) {
        TextEngine::Get().Layout(text, style, sx, layout_);
        if (shrinkToFit && layout_.size.x > 0 && layout_.size.y > 0) {
            float k = std::min({1.0f, rectPx.x / layout_.size.x, rectPx.y / layout_.size.y});
            if (k < 1) TextEngine::Get().Layout(text, style, sx * k * 0.98f, layout_);
        }
        laidText_ = text;
        laidScale_ = sx;
        laidStyle_ = style;
    }
    Vec2 origin = m.Apply({0, 0});
    Vec2 lo = rect.rectMin();
    Vec2 rectTopLeft{origin.x + lo.x * sx, origin.y - (lo.y + rect.rectSize().y) * sy};
    Vec2 topLeft = layout_.Place(alignment, rectTopLeft, rectPx);
    float degrees = std::atan2(m.b, m.a) * kRad2Deg;
    if (std::fabs(degrees) < 0.01f) degrees = 0;
    ctx.DrawText(layout_, topLeft, c, degrees, origin);
}

}  // namespace engine
