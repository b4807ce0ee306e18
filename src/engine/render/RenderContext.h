// What renderers draw through during one pass: the device, the camera's world-to-pixel
// mapping (null camera: screen space, one unit per pixel) and a few primitives. Pixel
// coordinates have their origin at the top left of the target, y down; world y is up.
#pragma once

#include <cstdint>
#include <string_view>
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

/// What a frame would draw, without drawing it: two records alike mean two pictures
/// alike to the eye, so a frame like the one on screen need not be drawn. Positions may
/// differ by up to a pixel (a ball trembling on its rope is still a still picture);
/// everything else must be equal. Compared with the picture shown, not the frame before,
/// so slow drift still redraws once it adds up to a pixel.
class FrameRecord {
public:
    void Clear() {
        exact_.clear();
        values_.clear();
        tolerances_.clear();
    }
    void Exact(uint64_t v) { exact_.push_back(v); }
    void Near(float v, float tolerance) {
        values_.push_back(v);
        tolerances_.push_back(tolerance);
    }
    /// Pixel positions: within a pixel.
    void Pixel(Vec2 p) {
        Near(p.x, 1.0f);
        Near(p.y, 1.0f);
    }
    /// A colour as its 8-bit channels.
    void Tint(Color c);
    /// A turn of `degrees` of something reaching `radius` pixels from its centre: within a
    /// pixel at that reach.
    void Turn(float degrees, float radius);
    void Text(std::string_view s);
    void Bits(float v);
    /// True when the picture this record describes looks like `shown`'s.
    bool LooksLike(const FrameRecord& shown) const;

private:
    std::vector<uint64_t> exact_;
    std::vector<float> values_, tolerances_;
};

class RenderContext {
public:
    /// With `record` set, the primitives only note in it what they would draw.
    RenderContext(RenderDevice& device, const Camera* camera, int targetWidth, int targetHeight,
                  FrameRecord* record = nullptr);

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
    /// Set while a frame is only being recorded: renderers that keep per-frame state (sizes
    /// held, turns held) note what they show here and return before touching it.
    FrameRecord* record() const { return record_; }

private:
    RenderDevice& device_;
    const Camera* camera_;
    int width_, height_;
    float ppu_ = 1;
    Vec2 offset_;
    int drawCalls_ = 0;
    FrameRecord* record_ = nullptr;
};

}  // namespace engine
