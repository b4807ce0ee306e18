#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/ArtCache.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

void SpriteRenderer::SetTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    texture_ = std::move(texture);
    texturePpu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
}

Vec2 SpriteRenderer::WorldSize() const {
    if (size.x > 0 && size.y > 0) return size;
    if (texture_) return {float(texture_->width()) / texturePpu_, float(texture_->height()) / texturePpu_};
    if (sprite.Empty()) return {};
    RenderDevice* d = RenderDevice::Current();
    if (!d) return {};
    const SvgInfo& info = d->art().Info(sprite.Path());
    return info.size / info.pixelsPerUnit;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!texture_ && sprite.Empty()) return;
    if (color.a <= 0) return;
    ArtCache& art = ctx.device().art();
    Vec2 natural, pivot{0.5f, 0.5f};
    if (texture_) {
        natural = {float(texture_->width()) / texturePpu_, float(texture_->height()) / texturePpu_};
    } else {
        const SvgInfo& info = art.Info(sprite.Path());
        natural = info.size / info.pixelsPerUnit;
        pivot = info.pivot;
    }
    Vec2 world = (size.x > 0 && size.y > 0) ? size : natural;
    Affine2 m = ctx.ToPixels(node().LocalToWorld());
    float sx = std::sqrt(m.a * m.a + m.b * m.b) * world.x;
    float sy = std::sqrt(m.c * m.c + m.d * m.d) * world.y;
    if (!(sx > 0.25f && sy > 0.25f) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    float degrees = std::atan2(m.b, m.a) * kRad2Deg;
    // The y flip from world to screen makes an unmirrored transform's determinant negative.
    bool mirrored = (m.a * m.d - m.b * m.c) > 0;
    bool fx = flipX, fy = flipY != mirrored;
    // Flips mirror about the pivot, so an off-centre pivot moves to the other side.
    if (fx) pivot.x = 1 - pivot.x;
    if (fy) pivot.y = 1 - pivot.y;
    if (FrameRecord* r = ctx.record()) {
        r->Exact('s');
        if (texture_) r->Exact(texture_->serial());
        else r->Text(sprite.Path());
        r->Tint(color);
        r->Exact(uint64_t(fx) | uint64_t(fy) << 1);
        r->Pixel(m.Apply({0, 0}));
        r->Pixel({sx, sy});
        r->Turn(degrees, std::hypot(sx, sy));
        return;
    }

    if (!texture_ && ctx.device().IsSoftware() && (std::fabs(degrees) >= 0.01f || fx || fy)) {
        // SVG user units -> local units (flips mirror about the pivot) -> target pixels.
        const SvgInfo& info = art.Info(sprite.Path());
        Vec2 pv = info.pivot;
        float kx = flipX ? -1.0f : 1.0f, ky = flipY ? -1.0f : 1.0f;
        Affine2 svgToLocal{world.x / info.size.x * kx, 0, 0, -world.y / info.size.y * ky, -pv.x * world.x * kx,
                           (1 - pv.y) * world.y * ky};
        if (DrawTurned(ctx, m * svgToLocal)) return;
    }
    std::shared_ptr<Texture>* tex = &texture_;
    if (!texture_) {
        // Art that keeps its size is rasterized at exactly that size (drawn 1:1, the fast
        // path of the software renderer); while the size changes, sizes are rounded up to
        // the cache's steps so that a tween does not rasterize every frame.
        // (The art cache caps sizes far below this; the cap keeps the int conversion defined.)
        constexpr float kMaxPixels = 1 << 20;
        int exactW = int(std::ceil(std::min(sx, kMaxPixels) - 0.01f)), exactH = int(std::ceil(std::min(sy, kMaxPixels) - 0.01f));
        if (lastExactW_ < 0) sizeHeld_ = kSizeHeldFrames;   // new art starts out steady
        else if (exactW == lastExactW_ && exactH == lastExactH_) sizeHeld_ = std::min(sizeHeld_ + 1, kSizeHeldFrames);
        else sizeHeld_ = 0;
        bool steady = sizeHeld_ >= kSizeHeldFrames;
        lastExactW_ = exactW;
        lastExactH_ = exactH;
        int w = steady ? exactW : ArtCache::QuantizeSize(exactW), h = steady ? exactH : ArtCache::QuantizeSize(exactH);
        if (!artTexture_ || artCache_ != &art || w != artW_ || h != artH_ || artPath_ != sprite.Path()) {
            artTexture_ = art.Get(sprite.Path(), w, h);
            artCache_ = &art;
            artPath_ = sprite.Path();
            artW_ = w;
            artH_ = h;
        }
        tex = &artTexture_;
    }
    if (!*tex) return;
    Vec2 origin = m.Apply({0, 0});
    Vec2 pivotPx{pivot.x * sx, (1 - pivot.y) * sy};
    PixelRect dst{origin.x - pivotPx.x, origin.y - pivotPx.y, sx, sy};
    if (std::fabs(degrees) < 0.01f) {
        degrees = 0;
        // Unrotated art lands on whole pixels when its size is whole, keeping edges crisp.
        if (std::fabs(sx - std::round(sx)) < 0.01f) dst.x = std::round(dst.x);
        if (std::fabs(sy - std::round(sy)) < 0.01f) dst.y = std::round(dst.y);
        // Within a pixel of the texture's size: draw it 1:1 rather than stretch it.
        float tw = float((*tex)->width()), th = float((*tex)->height());
        if (std::fabs(dst.w - tw) < 1.0f && std::fabs(dst.h - th) < 1.0f) {
            dst = {std::round(dst.x), std::round(dst.y), tw, th};
        }
    }
    ctx.DrawTexture(**tex, dst, color, degrees, pivotPx, fx, fy);
}

bool SpriteRenderer::DrawTurned(RenderContext& ctx, const Affine2& full) {
    ArtCache& art = ctx.device().art();
    auto same = [](float x, float y) { return std::fabs(x - y) < 1e-4f * std::max(1.0f, std::fabs(x)); };
    const Turned& t = turned_;
    bool cached = t.texture && t.cache == &art && t.path == sprite.Path() && same(t.a, full.a) && same(t.b, full.b) &&
                  same(t.c, full.c) && same(t.d, full.d);
    if (!cached) {
        // Only a turn that held since the last frame is worth rasterizing; one that changes
        // every frame (a falling pin) goes through the renderer's rotation.
        bool steady = same(lastTurn_[0], full.a) && same(lastTurn_[1], full.b) && same(lastTurn_[2], full.c) &&
                      same(lastTurn_[3], full.d);
        lastTurn_[0] = full.a, lastTurn_[1] = full.b, lastTurn_[2] = full.c, lastTurn_[3] = full.d;
        if (!steady) return false;
        const SvgInfo& info = art.Info(sprite.Path());
        Vec2 corners[4] = {full.Apply({0, 0}), full.Apply({info.size.x, 0}), full.Apply({0, info.size.y}),
                           full.Apply({info.size.x, info.size.y})};
        Vec2 lo = corners[0], hi = corners[0];
        for (Vec2 p : corners) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        Vec2 origin{std::floor(lo.x), std::floor(lo.y)};
        // Far past any texture size: the renderer's rotation draws it (and the int
        // conversion below stays defined).
        if (!(hi.x - origin.x < 1e6f && hi.y - origin.y < 1e6f)) return false;
        int w = int(std::ceil(hi.x) - origin.x), h = int(std::ceil(hi.y) - origin.y);
        Affine2 toTexture = full;
        toTexture.tx -= origin.x;
        toTexture.ty -= origin.y;
        std::shared_ptr<Texture> tex = art.Rasterize(sprite.Path(), toTexture, w, h);
        if (!tex) return false;
        turned_ = {std::move(tex), full.a, full.b, full.c, full.d, {full.tx, full.ty}, origin, sprite.Path(), &art};
    }
    // A move without a turn shifts the texture by whole pixels (under half a pixel off).
    Vec2 shift{std::round(full.tx - turned_.translation.x), std::round(full.ty - turned_.translation.y)};
    PixelRect dst{turned_.origin.x + shift.x, turned_.origin.y + shift.y, float(turned_.texture->width()),
                  float(turned_.texture->height())};
    ctx.DrawTexture(*turned_.texture, dst, color);
    return true;
}

}  // namespace engine
