/*
 * Turns polygon outlines into indexed triangle meshes with uvs. The ear clipper appends index
 * triples to a caller's list, and the one-argument FromPolygon wraps them as a single sub-mesh
 * over the untouched outline points, then fits uvs to the bounds. The longer FromPolygon cuts a
 * convex outline as a fan when asked and otherwise goes through the first; uv scale and offset
 * come last on both paths.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace engine {

namespace {
// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise. The
// counter-clockwise unit square gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += Vec2::Cross(p[j], p[i]);
    return a * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b), d3 = Vec2::Cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}
}  // namespace

bool TriangulatePolygon(const std::vector<Vec2>& outline, std::vector<int>& out) {
    int n = int(outline.size());
    if (n < 3) return false;
    float area = SignedArea(outline);
    // Written as a negated comparison so that a NaN area is rejected too.
    if (!(std::fabs(area) > 1e-9f)) return false;
    // Work counter-clockwise.
    static thread_local std::vector<int> idx;
    idx.resize(size_t(n));
    for (int i = 0; i < n; ++i) idx[size_t(i)] = area > 0 ? i : n - 1 - i;
    int guard = 0;
    // Each pass removes exactly one index, so five points take two passes and leave the last
    // triangle to the code after the loop.
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        int m = int(idx.size());
        for (int k = 0; k < m; ++k) {
            int ia = idx[size_t((k + m - 1) % m)], ib = idx[size_t(k)], ic = idx[size_t((k + 1) % m)];
            Vec2 a = outline[size_t(ia)], b = outline[size_t(ib)], c = outline[size_t(ic)];
            if (Vec2::Cross(b - a, c - b) <= 0) continue;  // reflex or flat
            bool empty = true;
            for (int t = 0; t < m && empty; ++t) {
                int it = idx[size_t(t)];
                // The ear's own corners would pass the inclusive inside test and block every ear.
                if (it == ia || it == ib || it == ic) continue;
                if (InTriangle(outline[size_t(it)], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + k);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Not simple (self-touching or collinear run): drop a vertex and go on rather than fail.
            int ia = idx[0], ib = idx[1], ic = idx[2];
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + 1);
        }
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return true;
}

Mesh Mesh::FromPolygon(const std::vector<Vec2>& outline) {
    Mesh m;
    std::vector<int> tris;
    if (!TriangulatePolygon(outline, tris)) return m;
    m.vertices = outline;
    m.submeshes.push_back(std::move(tris));
    m.UvFromBounds();
    return m;
}

namespace {
bool Convex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        float c = Vec2::Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        // Nearly straight corners don't vote, so extra points along an edge keep an outline
        // convex. If all are straight the result is false, and ear clipping then rejects the
        // outline.
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}
}  // namespace

Mesh Mesh::FromPolygon(const std::vector<Vec2>& outline, Triangulation mode, Vec2 uvScale, Vec2 uvOffset) {
    Mesh m;
    if (mode == Triangulation::Fan && outline.size() >= 3 && Convex(outline)) {
        std::vector<int> tris;
        // Four points give 0,1,2 and 0,2,3, in the outline's own winding.
        for (int i = 1; i + 1 < int(outline.size()); ++i) tris.insert(tris.end(), {0, i, i + 1});
        m.vertices = outline;
        m.submeshes.push_back(std::move(tris));
        m.UvFromBounds();
    } else {
        m = FromPolygon(outline);
    }
    for (Vec2& uv : m.uv) uv = {uv.x * uvScale.x + uvOffset.x, uv.y * uvScale.y + uvOffset.y};
    return m;
}

void Mesh::UvFromBounds() {
    uv.resize(vertices.size());
    if (vertices.empty()) return;
    Vec2 lo = vertices[0], hi = vertices[0];
    for (Vec2 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    // The minimum span avoids dividing by zero for vertices in a line along one axis.
    Vec2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    for (size_t i = 0; i < vertices.size(); ++i) uv[i] = {(vertices[i].x - lo.x) / span.x, (vertices[i].y - lo.y) / span.y};
}

int Mesh::TriangleCount() const {
    size_t n = 0;
    for (auto& s : submeshes) n += s.size() / 3;
    return int(n);
}

}  // namespace engine
