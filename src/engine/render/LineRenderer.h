// A polyline of world width, coloured from start to end, points in world or local space.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    ENGINE_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;     ///< world units
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool roundCaps = false;

    void Fields(FieldVisitor& v) override {
        Renderer::Fields(v);
        v("positions", positions);
        v("useWorldSpace", useWorldSpace);
        v("loop", loop);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
        v("roundCaps", roundCaps);
    }

    int positionCount() const { return int(positions.size()); }
    void SetPositionCount(int n) { positions.resize(size_t(n < 0 ? 0 : n)); }
    /// Out-of-range indices are logged and ignored.
    void SetPosition(int i, Vec3 p);
    Vec3 GetPosition(int i) const;
    void SetPositions(const std::vector<Vec3>& p) { positions = p; }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }

    void Draw(RenderContext& ctx) override;
};

}  // namespace engine
