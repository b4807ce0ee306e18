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

    std::shared_ptr<Texture>* tex = &texture_;
    if (!texture_) {
        int w = ArtCache::QuantizeSize(int(std::ceil(sx))), h = ArtCache::QuantizeSize(int(std::ceil(sy)));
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
    }
    ctx.DrawTexture(**tex, dst, color, degrees, pivotPx, fx, fy);
}

}  // namespace engine
