// What renderers draw through during one pass: the device, the camera's world-to-pixel
// mapping (null camera: screen space, one unit per pixel) and a few primitives. Pixel
// coordinates have their origin at the top left of the target, y down; world y is up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {

class Camera;
class RenderDevice;
class Texture;
struct TextLayout;

struct Vertex {
    Vec2 position;   // target pixels
    Color color;
    Vec2 uv;         // 0..1 over the texture
};

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;   // top-left corner and size, pixels
};

class RenderContext {
public:
    RenderContext(RenderDevice& device, const Camera* camera, int targetWidth, int targetHeight);

    RenderDevice& device() const { return device_; }
    /// The camera of a world pass; null in screen passes.
    const Camera* camera() const { return camera_; }
    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }

    /// World → target pixels (screen passes: identity).
    Vec2 WorldToPixel(Vec2 world) const { return {world.x * ppu_ + offset_.x, offset_.y - world.y * ppu_}; }
    /// Target pixels per world unit (screen passes: 1).
    float PixelsPerUnit() const { return ppu_; }
    /// The world transform `m` as a pixel transform.
    Affine2 ToPixels(const Affine2& m) const;

    // Primitives in target pixels ---------------------------------------------------------
    /// `texture` stretched over `dst`, rotated `degrees` clockwise on screen about `pivot`
    /// (pixels from dst's top left), tinted by `tint`; `src` null means the whole texture.
    void DrawTexture(const Texture& texture, const PixelRect& dst, Color tint = Color::White(), float degrees = 0,
                     Vec2 pivot = {}, bool flipX = false, bool flipY = false, const PixelRect* src = nullptr);
    /// Triangles (`indices` may be null: consecutive triples); `texture` may be null.
    void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       const Texture* texture = nullptr);
    void FillRect(const PixelRect& r, Color c);
    /// A convex or concave simple polygon, filled (points in pixels).
    void FillPolygon(const Vec2* points, int count, Color c);
    void FillCircle(Vec2 center, float radius, Color c);
    /// A polyline of `width` pixels with mitred joins; `loop` closes it.
    void DrawPolyline(const Vec2* points, int count, float width, Color c, bool loop = false);
    /// Text laid out by TextEngine, its block's top left at `topLeft`, rotated `degrees`
    /// clockwise about `pivot` (absolute pixels); `tint` multiplies the markup colours.
    void DrawText(const TextLayout& layout, Vec2 topLeft, Color tint = Color::White(), float degrees = 0,
                  Vec2 pivot = {});

    /// Draw calls issued in this pass (for the stats overlay and benchmarks).
    int drawCalls() const { return drawCalls_; }

private:
    RenderDevice& device_;
    const Camera* camera_;
    int width_, height_;
    float ppu_ = 1;
    Vec2 offset_;
    int drawCalls_ = 0;
};

}  // namespace engine
