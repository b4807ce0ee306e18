// The orthographic camera. It looks down +z: with the camera at z = -10 the world plane
// z = 0 is at distance 10. Screen coordinates are the window's pixels with the origin at
// the top left (what Input reports); viewport coordinates are 0..1 from the bottom left.
// Rotation of the camera node is not applied.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class RenderTexture;

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float orthographicSize = 5;                 ///< half the view height, world units
    Color backgroundColor = Color::Hex(0x1b2735);
    bool clearBackground = true;                ///< false: draw over what is there
    float depth = 0;                            ///< cameras draw in increasing depth
    int cullingMask = -1;                       ///< node layers this camera draws (bits)
    /// World units across that are drawn, a column in the middle of the view (0: all of it);
    /// the rest of the view is left as it was (another camera's backdrop).
    float clipWidth = 0;
    /// Laid over the view outside that column (a see-through shade sets the sides apart).
    Color clipShade{0, 0, 0, 0};
    /// When set, the camera renders into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v("orthographicSize", orthographicSize);
        v("backgroundColor", backgroundColor);
        v("clearBackground", clearBackground);
        v("depth", depth);
        v("cullingMask", cullingMask);
        v("clipWidth", clipWidth);
        v("clipShade", clipShade);
    }

    /// The enabled camera tagged "MainCamera", else the first enabled camera; may be null.
    static Camera* main();

    /// Pixel size of what this camera draws into (its texture, or the screen).
    Vec2 PixelSize() const;
    float aspect() const { Vec2 s = PixelSize(); return s.y > 0 ? s.x / s.y : 1.0f; }
    /// Target pixels per world unit.
    float PixelsPerUnit() const;
    /// Half width and half height of the view in world units.
    Vec2 HalfExtents() const;

    /// Screen pixels (z: distance in front of the camera) → world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// World point → screen pixels (z: distance in front of the camera).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
};

}  // namespace engine
