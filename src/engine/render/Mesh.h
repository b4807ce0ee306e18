// A 2D triangle mesh in local units with uvs, split into sub-meshes (one per material).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// How a polygon is cut into triangles: ear clipping serves any simple polygon; a fan from
/// the first corner serves convex ones (a concave outline falls back to ear clipping).
enum class Triangulation { Earclip = 0, Fan = 1 };

struct Mesh {
    std::vector<Vec2> vertices;        // local units
    std::vector<Vec2> uv;              // one per vertex; empty: from the bounds
    std::vector<Color> colors;         // one per vertex; empty: white
    std::vector<std::vector<int>> submeshes;  // triangle index lists

    /// Triangulates a simple polygon (either winding; ear clipping) with uvs spanning
    /// its bounds. Fewer than 3 points or a degenerate outline gives an empty mesh.
    static Mesh FromPolygon(const std::vector<Vec2>& outline);
    /// The same with the uvs tiled `uvScale` times across the bounds and moved by
    /// `uvOffset` (texture widths).
    static Mesh FromPolygon(const std::vector<Vec2>& outline, Triangulation mode, Vec2 uvScale, Vec2 uvOffset);
    /// Fills uv from the bounds of the vertices.
    void UvFromBounds();
    int TriangleCount() const;
};

/// Triangle indices of the simple polygon `outline` (ear clipping), appended to `out`;
/// false when it is degenerate.
bool TriangulatePolygon(const std::vector<Vec2>& outline, std::vector<int>& out);

}  // namespace engine
