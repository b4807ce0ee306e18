// A 2D triangle mesh in local units with uvs, split into sub-meshes (one per material).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Mesh {
    std::vector<Vec2> vertices;        // local units
    std::vector<Vec2> uv;              // one per vertex; empty: from the bounds
    std::vector<Color> colors;         // one per vertex; empty: white
    std::vector<std::vector<int>> submeshes;  // triangle index lists

    /// Triangulates a simple polygon (either winding; ear clipping) with uvs spanning
    /// its bounds. Fewer than 3 points or a degenerate outline gives an empty mesh.
    static Mesh FromPolygon(const std::vector<Vec2>& outline);
    /// Fills uv from the bounds of the vertices.
    void UvFromBounds();
    int TriangleCount() const;
};

/// Triangle indices of the simple polygon `outline` (ear clipping), appended to `out`;
/// false when it is degenerate.
bool TriangulatePolygon(const std::vector<Vec2>& outline, std::vector<int>& out);

}  // namespace engine
