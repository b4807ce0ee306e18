// Materials: colour, an optional texture (SVG art) with offset and scale, and named float
// and vector parameters that effects read and animate. Renderers share a material until
// code asks for its own copy (MeshRenderer::material), as the usual engines do.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace engine {

struct MaterialFloat {
    std::string name;
    float value = 0;
    void Fields(FieldVisitor& v) { v("name", name); v("value", value); }
};

struct MaterialVector {
    std::string name;
    Vec3 value;   // x, y, z (2D effects use x, y)
    float w = 0;
    void Fields(FieldVisitor& v) { v("name", name); v("value", value); v("w", w); }
};

class Material {
public:
    std::string name;
    Color color = Color::White();
    ArtRef texture;                 ///< empty: untextured
    Vec2 textureOffset;             ///< in texture widths (0..1 wraps once)
    Vec2 textureScale{1, 1};        ///< texture repeats across the uv range
    std::vector<MaterialFloat> floats;
    std::vector<MaterialVector> vectors;
    /// One material for the whole run, kept by `name`: every mesh renderer that lists a
    /// shared material of that name draws with the same one (set up by the first to wake),
    /// so changing it (a scrolling offset) changes them all, clones of a level included.
    bool shared = false;

    void Fields(FieldVisitor& v) {
        v("name", name);
        v("shared", shared);
        v("color", color);
        v("texture", texture);
        v("textureOffset", textureOffset);
        v("textureScale", textureScale);
        v("floats", floats);
        v("vectors", vectors);
    }

    /// A shared material kept by name for the whole run (made empty on first use).
    static std::shared_ptr<Material> Shared(std::string_view name);

    bool HasProperty(std::string_view property) const;
    /// The named float, or `fallback` when unset.
    float GetFloat(std::string_view property, float fallback = 0) const;
    void SetFloat(std::string_view property, float value);
    /// The named vector (x, y, z, w), or zeros when unset.
    Vec3 GetVector(std::string_view property, float* w = nullptr) const;
    void SetVector(std::string_view property, Vec3 value, float w = 0);
};

}  // namespace engine
