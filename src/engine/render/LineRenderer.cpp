/*
 * Builds a line as one strip of triangles in pixel space and hands it to the render context. Draw
 * converts the points, drops repeats, measures the length, then emits a pair of vertices per point
 * and two triangles per segment. Width and colour follow the distance travelled, not the point
 * index.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"

namespace engine {

namespace {
// Scratch buffers shared by all lines and cleared in Draw to reuse their capacity, so two Draws
// must not run at once.
std::vector<Vec2> gPoints;
std::vector<Vertex> gVerts;
std::vector<int> gIndices;
}  // namespace

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i < 0 || i >= positionCount()) {
        Log::Error("LineRenderer on ", node().Path(), ": position ", i, " is outside 0..", positionCount() - 1,
                   " (call SetPositionCount first)");
        return;
    }
    positions[size_t(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    if (i < 0 || i >= positionCount()) return {};
    return positions[size_t(i)];
}

void LineRenderer::Draw(RenderContext& ctx) {
    int n = positionCount();
    if (n < 2) return;
    Affine2 toPx = useWorldSpace ? ctx.ToPixels(Affine2{}) : ctx.ToPixels(node().LocalToWorld());
    // Widths are world units, scaled by the node only in local space.
    float widthScale = ctx.PixelsPerUnit();
    if (!useWorldSpace) {
        Vec3 s = node().lossyScale();
        // A line has one width scale, so uneven node scales are averaged: 2 by 4 widens it 3
        // times.
        widthScale *= (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
    }
    gPoints.clear();
    for (int i = 0; i < n; ++i) {
        Vec2 p = toPx.Apply(positions[size_t(i)].xy());
        if (!gPoints.empty() && Vec2::Distance(p, gPoints.back()) < 1e-3f) continue;  // repeated points make no segment
        gPoints.push_back(p);
    }
    int m = int(gPoints.size());
    if (m < 2) return;
    bool closed = loop && m > 2;
    // Per point: width and colour along the line's length.
    float total = 0;
    for (int i = 1; i < m; ++i) total += Vec2::Distance(gPoints[size_t(i)], gPoints[size_t(i - 1)]);
    // The closing segment counts towards the length, so on a closed square t runs 0, 0.25, 0.5,
    // 0.75 and that segment blends back to the start.
    if (closed) total += Vec2::Distance(gPoints[0], gPoints[size_t(m - 1)]);
    gVerts.clear();
    gIndices.clear();
    float along = 0;
    auto normalOf = [](Vec2 a, Vec2 b) {
        Vec2 d = (b - a).Normalized();
        return Vec2{-d.y, d.x};
    };
    for (int i = 0; i < m; ++i) {
        if (i > 0) along += Vec2::Distance(gPoints[size_t(i)], gPoints[size_t(i - 1)]);
        float t = total > 0 ? along / total : 0;
        float half = 0.5f * widthScale * Mathf::LerpUnclamped(startWidth, endWidth, t);
        Color c = Color::Lerp(startColor, endColor, t);
        bool hasPrev = closed || i > 0, hasNext = closed || i < m - 1;
        Vec2 p = gPoints[size_t(i)];
        Vec2 nPrev = hasPrev ? normalOf(gPoints[size_t((i - 1 + m) % m)], p) : Vec2{};
        Vec2 nNext = hasNext ? normalOf(p, gPoints[size_t((i + 1) % m)]) : Vec2{};
        Vec2 miter = hasPrev && hasNext ? (nPrev + nNext).Normalized() : (hasPrev ? nPrev : nNext);
        float len = half;
        if (hasPrev && hasNext) {
            float dot = Vec2::Dot(miter, nNext);
            if (miter.SqrLength() < 1e-6f || dot < 0.25f) {  // hairpin: cap the spike
                miter = nNext;
                dot = 1;
            }
            // dot is the cosine of half the turn, and dividing by it keeps the edges parallel: a
            // right-angle bend gives half / 0.707, about 1.41 times half. The cutoff of 0.25
            // limits this to 4 times.
            len = half / dot;
        }
        gVerts.push_back({p + miter * len, c, {}});
        gVerts.push_back({p - miter * len, c, {}});
    }
    int segments = closed ? m : m - 1;
    for (int s = 0; s < segments; ++s) {
        // Vertices come in pairs, so point s starts at s * 2; the modulo joins the last segment of
        // a loop to vertices 0 and 1.
        int a = s * 2, b = ((s + 1) % m) * 2;
        gIndices.insert(gIndices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    ctx.DrawTriangles(gVerts.data(), int(gVerts.size()), gIndices.data(), int(gIndices.size()));
    if (roundCaps && !closed) {
        ctx.FillCircle(gPoints[0], 0.5f * widthScale * startWidth, startColor);
        ctx.FillCircle(gPoints[size_t(m - 1)], 0.5f * widthScale * endWidth, endColor);
    }
}

}  // namespace engine
