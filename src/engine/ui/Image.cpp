/*
 * Draws a node's rectangle as art or plain colour, whole or in part. DrawUI fits the rectangle to
 * the art's aspect if asked, fetches a texture for its pixel size and keeps it between draws. A
 * partial radial fill then goes out as triangles, and the other cases as a rectangle turned about
 * the node's pivot.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/ArtCache.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The part of a unit square a straight fill shows, as local corners and texture coordinates.
struct Part {
    Vec2 lo, hi;      // rectangle space
    Vec2 uvLo, uvHi;  // 0..1, v down
};

}  // namespace

void Image::DrawUI(RenderContext& ctx, const RectTransform& rect, float alpha, float) {
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    float fill = fillMethod == FillMethod::None ? 1 : Mathf::Clamp01(fillAmount);
    if (fill <= 0) return;
    const Affine2& m = rect.toScreen();
    // The lengths of the transformed axes give pixels per unit, whatever the rotation.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    Vec2 lo = rect.rectMin(), hi = lo + rect.rectSize();
    // The negated test rejects NaN scales as well as zero ones, and empty rectangles would divide
    // by zero below.
    if (!(sx > 0 && sy > 0) || hi.x <= lo.x || hi.y <= lo.y) return;

    ArtCache& art = ctx.device().art();
    if (!sprite.Empty() && preserveAspect) {
        const SvgInfo& info = art.Info(sprite.Path());
        float want = info.size.y > 0 ? info.size.x / info.size.y : 1;
        Vec2 size = hi - lo, center = (lo + hi) * 0.5f;
        // Only the side that is too long shrinks: square art in a 200x100 rectangle becomes
        // 100x100, centred.
        if (size.x / size.y > want) size.x = size.y * want;
        else size.y = size.x / want;
        lo = center - size * 0.5f;
        hi = center + size * 0.5f;
    }
    const Texture* tex = nullptr;
    if (!sprite.Empty()) {
        int w = ArtCache::QuantizeSize(int(std::ceil((hi.x - lo.x) * sx)));
        int h = ArtCache::QuantizeSize(int(std::ceil((hi.y - lo.y) * sy)));
        // The cache is part of the key, so a texture from another device's cache is not reused. A
        // null result is asked for again at the next draw, and plain colour is drawn meanwhile.
        if (!texture_ || textureCache_ != &art || texturePath_ != sprite.Path() || w != textureW_ || h != textureH_) {
            texture_ = art.Get(sprite.Path(), w, h);
            textureCache_ = &art;
            texturePath_ = sprite.Path();
            textureW_ = w;
            textureH_ = h;
        }
        tex = texture_.get();
    }

    if (fillMethod == FillMethod::Radial && fill < 1) {
        // A fan from the centre, clockwise from the top; corners keep the edges straight.
        Vec2 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        float corner = std::atan2(half.x, half.y);
        // Angles of the top, the four corners and the top again; for a square, corner is a quarter
        // of pi. Each triangle ends at a stop or at the fill's end, so its outer edge lies along
        // one side. Half a square takes three triangles, and a fill takes at most five, 15 of the
        // 16 vertices.
        float stops[6] = {0, corner, kPi - corner, kPi + corner, 2 * kPi - corner, 2 * kPi};
        float end = fill * 2 * kPi;
        Vertex v[16];
        int n = 0;
        auto at = [&](float theta) {
            Vec2 dir{std::sin(theta) * (fillFromEnd ? -1.0f : 1.0f), std::cos(theta)};
            // Distance along the ray to the nearer side; a direction almost parallel to a side
            // would divide by about zero, so it gets a huge distance instead.
            float t = std::min(std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : 1e9f,
                               std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : 1e9f);
            Vec2 p = center + dir * t;
            // Rectangle y runs up and texture v down, hence the flip.
            Vec2 uv{(p.x - lo.x) / (hi.x - lo.x), 1 - (p.y - lo.y) / (hi.y - lo.y)};
            return Vertex{m.Apply(p), c, uv};
        };
        Vertex mid{m.Apply(center), c, {0.5f, 0.5f}};
        float prev = 0;
        for (int i = 1; i < 6 && prev < end; ++i) {
            float next = std::min(stops[i], end);
            v[n++] = mid;
            v[n++] = at(prev);
            v[n++] = at(next);
            prev = next;
        }
        ctx.DrawTriangles(v, n, nullptr, 0, tex);
        return;
    }

    // Corners and texture coordinates are cut together, so the art is cropped and not squeezed. A
    // vertical fill of 0.3 from the bottom shows v from 0.7 to 1.
    Part part{lo, hi, {0, 0}, {1, 1}};
    if (fillMethod == FillMethod::Horizontal) {
        float w = (hi.x - lo.x) * fill;
        if (fillFromEnd) part.lo.x = hi.x - w, part.uvLo.x = 1 - fill;
        else part.hi.x = lo.x + w, part.uvHi.x = fill;
    } else if (fillMethod == FillMethod::Vertical) {
        float h = (hi.y - lo.y) * fill;
        if (fillFromEnd) part.lo.y = hi.y - h, part.uvHi.y = fill;  // from the top: v runs down
        else part.hi.y = lo.y + h, part.uvLo.y = 1 - fill;
    }
    // The rectangle as the render layer's rotated copy: top-left, size, rotation about the pivot.
    Vec2 origin = m.Apply({0, 0});
    float degrees = std::atan2(m.b, m.a) * kRad2Deg;
    if (std::fabs(degrees) < 0.01f) degrees = 0;
    // The rectangle is placed as if unturned, with its top edge at the highest y, and the pivot is
    // given from its top-left corner. With a left edge of -50, a top of 50 and a scale of 2, the
    // pivot is at (100, 100).
    PixelRect dst{origin.x + part.lo.x * sx, origin.y - part.hi.y * sy, (part.hi.x - part.lo.x) * sx,
                  (part.hi.y - part.lo.y) * sy};
    Vec2 pivotPx{-part.lo.x * sx, part.hi.y * sy};
    if (degrees == 0) {
        // Unturned images snap to quarter pixels: 10.3 becomes 10.25.
        dst.x = std::round(dst.x * 4) / 4;
        dst.y = std::round(dst.y * 4) / 4;
    }
    if (!tex) {
        if (degrees == 0) {
            ctx.FillRect(dst, c);
            return;
        }
        // FillRect takes no angle, so a turned plain rectangle goes out as its transformed
        // corners.
        Vec2 corners[4] = {m.Apply(part.lo), m.Apply({part.hi.x, part.lo.y}), m.Apply(part.hi), m.Apply({part.lo.x, part.hi.y})};
        ctx.FillPolygon(corners, 4, c);
        return;
    }
    // The shown part in texels; it is passed on only for a partial fill.
    PixelRect src{part.uvLo.x * float(tex->width()), part.uvLo.y * float(tex->height()),
                  (part.uvHi.x - part.uvLo.x) * float(tex->width()), (part.uvHi.y - part.uvLo.y) * float(tex->height())};
    bool whole = fill >= 1 || fillMethod == FillMethod::None;
    ctx.DrawTexture(*tex, dst, c, degrees, pivotPx, false, false, whole ? nullptr : &src);
}

}  // namespace engine
