/*
 * Writes a box, circle or polygon collider's settings as a loop of node-space points, choosing the
 * case by the collider's dynamic type. It reads settings and not fixtures, so a collider outside
 * the world has an outline too.
 */
#include "engine/physics/ColliderOutline.h"

#include <cmath>

#include "engine/physics/Collider2D.h"

namespace engine {

bool ColliderOutline(const Collider2D& collider, std::vector<Vec2>& out, int circleSegments) {
    out.clear();
    Vec2 o = collider.offset();
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        Vec2 h = box->size() * 0.5f;
        if (!(h.x > 0 && h.y > 0)) return false;
        out = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
        return true;
    }
    if (auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
        float r = circle->radius();
        if (!(r > 0) || circleSegments < 3) return false;
        out.reserve(size_t(circleSegments));
        for (int i = 0; i < circleSegments; ++i) {
            // Four segments give angles of 0, 90, 180 and 270 degrees; the first point is not
            // repeated at the end, so the caller closes the loop.
            float a = 2.0f * float(M_PI) * float(i) / float(circleSegments);
            out.push_back(o + Vec2{r * std::cos(a), r * std::sin(a)});
        }
        return true;
    }
    if (auto* poly = dynamic_cast<const PolygonCollider2D*>(&collider)) {
        if (poly->points().size() < 3) return false;
        out.reserve(poly->points().size());
        for (Vec2 p : poly->points()) out.push_back(o + p);
        return true;
    }
    return false;  // an edge chain is open
}

}  // namespace engine
