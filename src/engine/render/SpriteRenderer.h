// Draws a sprite (SVG art) at its node: natural size is the art's size over its pixels per
// unit, placed by its pivot, scaled and rotated by the node, tinted by `color`.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class Texture;

class SpriteRenderer : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    ArtRef sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// World size to draw at; zero keeps the sprite's natural size.
    Vec2 size;

    void Fields(FieldVisitor& v) override {
        Renderer::Fields(v);
        v("sprite", sprite);
        v("color", color);
        v("flipX", flipX);
        v("flipY", flipY);
        v("size", size);
    }

    /// Shows a texture (a camera's render texture) instead of the art; null goes back.
    /// `pixelsPerUnit` sets its natural size.
    void SetTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    /// Natural world size (before node scale): `size`, or art size / pixels per unit.
    Vec2 WorldSize() const;

    void Draw(RenderContext& ctx) override;

private:
    std::shared_ptr<Texture> texture_;
    float texturePpu_ = 100;
    // The art texture of the last draw, kept while path and pixel size stay the same.
    std::shared_ptr<Texture> artTexture_;
    const void* artCache_ = nullptr;
    std::string artPath_;
    int artW_ = 0, artH_ = 0;
    int lastExactW_ = -1, lastExactH_ = -1;
    int sizeHeld_ = 0;                         // frames the pixel size has held
    static constexpr int kSizeHeldFrames = 3;  // then it is drawn from an exact-size texture
    // Software renderer: turned or mirrored art rasterized as it shows, kept while the
    // node's turn, scale and flips hold (the renderer's own rotation is slow and blurry).
    struct Turned {
        std::shared_ptr<Texture> texture;
        float a = 0, b = 0, c = 0, d = 0;   // the pixel transform it was made for
        Vec2 translation;                   // and where it was then
        Vec2 origin;                        // the texture's top left then, pixels
        std::string path;
        const void* cache = nullptr;
    };
    Turned turned_;
    float lastTurn_[4] = {0, 0, 0, 0};
    bool DrawTurned(RenderContext& ctx, const Affine2& full);
};

}  // namespace engine
