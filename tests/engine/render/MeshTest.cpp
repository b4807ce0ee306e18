// Polygon triangulation for mesh renderers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {
// Each triangle adds half the absolute cross product of two edges, so winding does not matter.
// Overlapping triangles count twice, and the sum then exceeds the area of the outline.
float Area(const std::vector<Vec2>& p, const std::vector<int>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        a += std::fabs(Vec2::Cross(p[size_t(tris[i + 1])] - p[size_t(tris[i])], p[size_t(tris[i + 2])] - p[size_t(tris[i])])) * 0.5f;
    return a;
}
}  // namespace

TEST(Mesh, TriangulationCoversSimplePolygonsOfEitherWinding) {
    struct Case { const char* name; std::vector<Vec2> outline; float area; };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0}, {2, 0}, {0, 2}}, 2},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"L shape (concave)", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"arrow (concave, clockwise)", {{0, 0}, {-1, 2}, {0, 1}, {1, 2}}, 1},
        {"collinear point", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 2},
    };
    for (const Case& c : cases) {
        std::vector<int> tris;
        ASSERT_TRUE(TriangulatePolygon(c.outline, tris)) << c.name;
        // A simple polygon of n points splits into n - 2 triangles: the L's 6 points give 4
        // triangles, or 12 indices. The collinear point counts too, so 5 points must give 9
        // indices.
        EXPECT_EQ(tris.size(), (c.outline.size() - 2) * 3) << c.name;
        EXPECT_NEAR(Area(c.outline, tris), c.area, 1e-4f) << c.name;
    }
    std::vector<int> none;
    EXPECT_FALSE(TriangulatePolygon({{0, 0}, {1, 1}}, none));
    EXPECT_FALSE(TriangulatePolygon({{0, 0}, {1, 1}, {2, 2}}, none)) << "no area";
    Mesh m = Mesh::FromPolygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    ASSERT_EQ(m.uv.size(), 4u);
    // By default the uv spans the outline's bounds, so the corner (4, 2) gets (1, 1).
    EXPECT_EQ(m.uv[2], (Vec2{1, 1}));
    EXPECT_EQ(m.TriangleCount(), 2);
}

TEST(Mesh, AFanServesConvexOutlinesAndAConcaveOneFallsBackToEarClipping) {
    std::vector<Vec2> square = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    Mesh fan = Mesh::FromPolygon(square, Triangulation::Fan, {2, 3}, {0.5f, 0});
    // A fan shares vertex 0 among all its triangles, which pins the exact index order.
    EXPECT_EQ(fan.submeshes[0], (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Scale comes first, then offset: (1, 1) * (2, 3) + (0.5, 0) = (2.5, 3).
    EXPECT_EQ(fan.uv[2], (Vec2{2.5f, 3}));
    std::vector<Vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Mesh clipped = Mesh::FromPolygon(ell, Triangulation::Fan, {1, 1}, {});
    EXPECT_NEAR(Area(ell, clipped.submeshes[0]), 3, 1e-4f);
}
