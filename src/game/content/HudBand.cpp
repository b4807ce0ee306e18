/*
 * Measures the colliders and pictures of level objects and reports those that reach under the
 * HUD's top buttons. CheckLevel walks the children of "Dynamic" and "Static", Inside searches each
 * one's subtree depth first, and Extent builds the box of a single node from its enabled
 * components. Boxes are axis-aligned in world units, the same units as the bands.
 */
#include "game/content/HudBand.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace kegloop {

namespace {

using engine::Vec2;

// Starts inside out, lo at 1000 and hi at -1000, so the first point within that range sets both
// corners and a box without points reads as empty.
struct Box {
    Vec2 lo{HudBand::kFar, HudBand::kFar}, hi{-HudBand::kFar, -HudBand::kFar};
    bool empty() const { return lo.x > hi.x; }
    void Add(const engine::Node& n, Vec2 local) {
        Vec2 p = n.TransformPoint(engine::Vec3(local, 0)).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    void AddRect(const engine::Node& n, Vec2 centre, Vec2 half) {
        // All four corners are needed once a node is turned: a 2 by 2 square turned 45 degrees
        // spans about -1.41 to 1.41 both ways, while two opposite corners alone could give a flat
        // line.
        for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) Add(n, centre + Vec2{c.x * half.x, c.y * half.y});
    }
};

// What the player sees or touches of `n` itself.
Box Extent(const engine::Node& n) {
    Box box;
    for (const auto& c : n.components()) {
        if (!c->enabled()) continue;   // a bubble's collider waits switched off
        if (auto* b = dynamic_cast<const engine::BoxCollider2D*>(c.get())) box.AddRect(n, b->offset(), b->size() * 0.5f);
        else if (auto* r = dynamic_cast<const engine::CircleCollider2D*>(c.get()))
            box.AddRect(n, r->offset(), {r->radius(), r->radius()});
        else if (auto* p = dynamic_cast<const engine::PolygonCollider2D*>(c.get()))
            for (Vec2 q : p->points()) box.Add(n, q + p->offset());
        else if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get())) box.AddRect(n, {}, s->WorldSize() * 0.5f);
        else if (auto* m = dynamic_cast<const engine::MeshRenderer*>(c.get()))
            for (Vec2 q : m->polygon) box.Add(n, q);
    }
    return box;
}

// The first node at or under `n` (a rope segment, not the whole rope's bounds) in `area`.
const engine::Node* Inside(const engine::Node& n, const HudBand::Area& area, Box& where) {
    // An inactive node hides its whole subtree, so its children are not searched either.
    if (!n.activeSelf()) return nullptr;
    where = Extent(n);
    // Returning at the first hit leaves that node's box in `where`, and the message prints it.
    if (!where.empty() && area.Overlaps(where.lo, where.hi)) return &n;
    for (const auto& child : n.children())
        if (const engine::Node* hit = Inside(*child, area, where)) return hit;
    return nullptr;
}

}  // namespace

void HudBand::CheckLevel(const engine::Node& root, const std::string& file, engine::ContentProblems& out) {
    for (int g = 0; g < root.ChildCount(); ++g) {
        const engine::Node* group = root.GetChild(g);
        if (group->name() != "Dynamic" && group->name() != "Static") continue;
        for (int i = 0; i < group->ChildCount(); ++i) {
            const engine::Node& object = *group->GetChild(i);
            const char* reported = nullptr;
            // The order of kAreas picks the button named: a box from (-3.5, 6.6) to (-3, 7) lies
            // under replay and pause, and is reported for replay, which is listed first.
            for (const Area& a : kAreas) {
                Box box;
                // Once per object: one under both replay and pause is one thing to move.
                if (reported || !Inside(object, a, box)) continue;
                reported = a.under;
                char what[240];
                // A left band starts at -1000, so its inner edge is max.x and the text reads "x <=
                // -2.87"; a right band reads "x >= 1.92".
                bool left = a.min.x <= -kFar;
                std::snprintf(what, sizeof what,
                              "reaches (%.2f, %.2f)..(%.2f, %.2f), into the band under %s (x %s %.2f, y >= %.2f) "
                              "that the HUD covers on some screens; move it down or towards the middle",
                              box.lo.x, box.lo.y, box.hi.x, box.hi.y, a.under, left ? "<=" : ">=",
                              left ? a.max.x : a.min.x, a.min.y);
                // The pointer names the object directly under its group, even when the hit was on
                // a deeper node.
                out.push_back({file, "/children/" + std::to_string(g) + "/children/" + std::to_string(i),
                               "\"" + group->name() + "/" + object.name() + "\" " + what});
            }
        }
    }
}

}  // namespace kegloop
