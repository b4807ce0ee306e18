/*
 * Turns collider settings into Box2D fixtures and keeps those in step with later changes. Enabling
 * registers the collider with its scene's physics world; setters that alter the shape ask that
 * world for a rebuild, while density, friction and bounciness go straight to the live fixtures.
 * Each BuildShapes hands node-space geometry to a ShapeBuilder, which maps it into the body's
 * space and creates the fixtures. Polygons first go through PrepareOutline, which cleans the
 * outline and splits it into convex pieces small enough for Box2D. Geometry that cannot be held is
 * refused with a false return before Box2D sees it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/RigidBody2D.h"

namespace engine {

// Collider2D ---------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // OnDisable leaves world_ set, so the pointer alone does not say whether the world still lists
    // this collider; registered_ does.
    if (world_ && registered_) world_->RemoveCollider(*this);
}

void Collider2D::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("isTrigger", isTrigger_);
    v("offset", offset_);
    v("density", density_);
    v("friction", friction_);
    v("bounciness", bounciness_);
    v("usedByEffector", usedByEffector_);
}

void Collider2D::OnEnable() {
    // Looked up on each enable and then kept, because ShapeChanged, OnDisable and the destructor
    // all reach the world through it.
    world_ = &PhysicsWorld2D::Of(scene());
    world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::ShapeChanged() {
    // Before the first enable world_ is null, so a setter only stores its value and the shapes are
    // built from it later.
    if (world_ && registered_) world_->RebuildCollider(*this);
}

void Collider2D::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();  // contacts start over, so enter/exit pairs stay matched
}

void Collider2D::SetOffset(Vec2 o) {
    // Checked before the comparison below: NaN never equals itself, so it would get past that test
    // and force a rebuild.
    if (!Mathf::IsFinite(o)) {
        Log::Error(TypeName(), " on '", node().name(), "': offset must be finite; it stays");
        return;
    }
    if (o == offset_) return;
    offset_ = o;
    ShapeChanged();
}

void Collider2D::SetDensity(float d) {
    // Written as !(d >= 0) so that NaN, which fails every comparison, is refused too; isfinite
    // then catches infinity.
    if (!(d >= 0) || !std::isfinite(d)) {
        Log::Error(TypeName(), " on '", node().name(), "': density ", d, " must be 0 or more; it stays ", density_);
        return;
    }
    density_ = d;
    // Box2D does not reweigh a body when a fixture's density changes, so the attached body must
    // apply its mass afterwards. A collider on its own static body has no mass to update.
    for (b2Fixture* f : fixtures_) f->SetDensity(d);
    if (body_) body_->ApplyMass();
}

void Collider2D::SetFriction(float f) {
    if (!(f >= 0) || !std::isfinite(f)) {
        Log::Error(TypeName(), " on '", node().name(), "': friction ", f, " must be 0 or more; it stays ", friction_);
        return;
    }
    friction_ = f;
    // Contacts that already exist keep the friction mixed when they began; new ones use this
    // value.
    for (b2Fixture* x : fixtures_) x->SetFriction(f);
}

void Collider2D::SetBounciness(float b) {
    if (!(b >= 0) || !std::isfinite(b)) {
        Log::Error(TypeName(), " on '", node().name(), "': bounciness ", b, " must be 0 or more; it stays ", bounciness_);
        return;
    }
    bounciness_ = b;
    for (b2Fixture* x : fixtures_) x->SetRestitution(b);
}

RigidBody2D* Collider2D::attachedRigidbody() const {
    // The attachment is the quick answer. Without one, the walk starts at the collider's own node
    // and climbs, so the nearest enabled body wins and a disabled one is passed over in favour of
    // one further up.
    if (body_) return body_;
    for (const Node* n = &node(); n; n = n->parent())
        for (auto& comp : n->components())
            if (auto* rb = dynamic_cast<RigidBody2D*>(comp.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

namespace {

// Calls fn(otherCollider) for every touching contact of `self`'s fixtures.
template <typename Fn> void ForEachTouching(const Collider2D& self, const std::vector<b2Fixture*>& fixtures, Fn fn) {
    // The fixtures of one collider share a body, so the first one leads to the whole contact list.
    // That list also holds contacts of other colliders on the same body, which the checks below
    // filter out.
    if (fixtures.empty()) return;
    for (b2ContactEdge* e = fixtures.front()->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        if (!k->IsTouching()) continue;
        b2Fixture* mine = k->GetFixtureA();
        b2Fixture* theirs = k->GetFixtureB();
        // Box2D decides which fixture is A, so the pair is turned round if needed. If neither side
        // is ours after the swap, the contact belongs to another collider of this body.
        if (ColliderOf(mine) != &self) std::swap(mine, theirs);
        if (ColliderOf(mine) != &self) continue;
        if (Collider2D* c = ColliderOf(theirs)) {
            if (!fn(c)) return;
        }
    }
}

}  // namespace

int Collider2D::GetContacts(std::span<Collider2D*> results) const {
    // Slots past the returned count read as null, not as leftovers from an earlier call.
    for (Collider2D*& r : results) r = nullptr;
    int count = 0;
    ForEachTouching(*this, fixtures_, [&](Collider2D* c) {
        if (count == int(results.size())) return false;
        // Split polygons and edge chains have several fixtures, so the same neighbour can turn up
        // in several contacts; it is reported once.
        for (int i = 0; i < count; ++i)
            if (results[size_t(i)] == c) return true;
        results[size_t(count++)] = c;
        return true;
    });
    return count;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    bool found = false;
    ForEachTouching(*this, fixtures_, [&](Collider2D* c) {
        // The walk stops at the first match, so a later contact cannot overwrite found with false.
        found = c == &other;
        return !found;
    });
    return found;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    // Box2D's edge shapes contain no points, so an edge collider answers false everywhere, as does
    // a collider without fixtures.
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

// Shapes -------------------------------------------------------------------------------------

void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("size", size_);
}

void BoxCollider2D::SetSize(Vec2 s) {
    if (s == size_) return;  // callers that set the same size every frame rebuild nothing
    // Stored unchecked: BuildShapes refuses bad sizes, so the value reads back as set even while
    // the collider is out of the world.
    size_ = s;
    ShapeChanged();
}

bool BoxCollider2D::BuildShapes(ShapeBuilder& b) const {
    if (!Mathf::IsFinite(size_) || !(size_.x > 0) || !(size_.y > 0)) {
        Log::Error(b.Name(), ": size (", size_.x, ", ", size_.y, ") must be positive; the collider is left out of the world");
        return false;
    }
    // Corners run counter-clockwise from the lower left. Size (2, 1) with offset (1, 0) gives (0,
    // -0.5), (2, -0.5), (2, 0.5), (0, 0.5). They go in as a polygon, so the transform to the body
    // can rotate or stretch them.
    Vec2 h = size_ * 0.5f, o = offset();
    Vec2 corners[4] = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    return b.AddPolygon(corners, 4);
}

void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("radius", radius_);
}

void CircleCollider2D::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

bool CircleCollider2D::BuildShapes(ShapeBuilder& b) const {
    if (!std::isfinite(radius_) || !(radius_ > 0)) {
        Log::Error(b.Name(), ": radius ", radius_, " must be positive; the collider is left out of the world");
        return false;
    }
    return b.AddCircle(offset(), radius_);
}

void PolygonCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("points", points_);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> pts) {
    // There is no equality test here, so each call rebuilds the shapes, even with unchanged
    // points.
    points_ = std::move(pts);
    ShapeChanged();
}

bool PolygonCollider2D::BuildShapes(ShapeBuilder& b) const {
    // The offset goes onto a copy, leaving the stored points as they were set. Too few points are
    // refused and logged further down, in AddPolygon.
    std::vector<Vec2> pts(points_);
    for (Vec2& p : pts) p += offset();
    return b.AddPolygon(pts.data(), int(pts.size()));
}

void EdgeCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    v("points", points_);
    v("edgeRadius", edgeRadius_);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float r) {
    if (r == edgeRadius_) return;
    edgeRadius_ = r;
    ShapeChanged();
}

bool EdgeCollider2D::BuildShapes(ShapeBuilder& b) const {
    if (points_.size() < 2) {
        Log::Error(b.Name(), ": an edge needs at least two points (it has ", points_.size(), "); the collider is left out of the world");
        return false;
    }
    if (!std::isfinite(edgeRadius_) || edgeRadius_ < 0) {
        Log::Error(b.Name(), ": edgeRadius ", edgeRadius_, " must be 0 or more; the collider is left out of the world");
        return false;
    }
    bool any = false;
    // Each neighbouring pair becomes its own fixture, so four points give up to three. AddEdge
    // skips a bad segment without logging, and |= still runs the call for the rest, so one good
    // segment keeps the collider in the world.
    for (size_t i = 0; i + 1 < points_.size(); ++i) any |= b.AddEdge(points_[i] + offset(), points_[i + 1] + offset(), edgeRadius_);
    if (!any) Log::Error(b.Name(), ": every segment is shorter than ", b2_linearSlop, "; the collider is left out of the world");
    return any;
}

// ShapeBuilder -------------------------------------------------------------------------------

namespace {

constexpr float kMinPieceArea = 1e-6f;  // thinner slivers are dropped (Box2D cannot hold them)

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// For (0,0), (1,0), (0,1) it is 1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

// The shoelace sum, with the last corner joined to the first. Positive means counter-clockwise; a
// unit square in that order gives 1.
float SignedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// The convex hull of a piece the way Box2D can take it: points closer than its slop are
// one, and corners that hardly turn are dropped, so its own hull finds every corner (it
// aborts the game when it finds fewer than three). Returns the corner count, counter-
// clockwise into `out`; under 3 means the piece cannot be held.
int HullForBox2D(const b2Vec2* pts, int n, b2Vec2* out) {
    b2Vec2 p[b2_maxPolygonVertices];
    int count = 0;
    for (int i = 0; i < n && count < b2_maxPolygonVertices; ++i) {
        bool near = false;
        for (int j = 0; j < count && !near; ++j) near = b2DistanceSquared(pts[i], p[j]) < b2_linearSlop * b2_linearSlop;
        if (!near) p[count++] = pts[i];
    }
    if (count < 3) return count;
    // The chains below need the points ordered by x, then y: the first and last are then the
    // extremes that both chains run between.
    std::sort(p, p + count, [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // A clear left turn at b: well above the rounding of the cross product.
    auto turnsLeft = [](b2Vec2 a, b2Vec2 b, b2Vec2 c) {
        b2Vec2 e1 = b - a, e2 = c - b;
        // Scaling by both lengths makes this a limit on the sine of the turn, whatever the size of
        // the shape. Edges (1, 0) and (1, 0.00005) have a cross product of 0.00005, under about
        // 0.0001, so that corner is dropped.
        return b2Cross(e1, e2) > 1e-4f * e1.Length() * e2.Length();
    };
    b2Vec2 h[2 * b2_maxPolygonVertices];
    int m = 0;
    for (int i = 0; i < count; ++i) {  // lower chain
        while (m >= 2 && !turnsLeft(h[m - 2], h[m - 1], p[i])) --m;
        h[m++] = p[i];
    }
    // The lower chain's last point is already in h, so this starts one before it. The bound m + 1
    // keeps the pops from eating into the lower chain.
    for (int i = count - 2, lower = m + 1; i >= 0; --i) {  // upper chain
        while (m >= lower && !turnsLeft(h[m - 2], h[m - 1], p[i])) --m;
        h[m++] = p[i];
    }
    --m;  // the first point came round again
    // The loops never test a turn at h[0]. When it is nearly straight the output starts at h[1],
    // so four points come back as three.
    int first = m >= 3 && !turnsLeft(h[m - 1], h[0], h[1]) ? 1 : 0;  // the start corner, checked last
    for (int i = first; i < m; ++i) out[i - first] = h[i];
    return m - first;
}

bool SegmentsCross(b2Vec2 a, b2Vec2 b, b2Vec2 c, b2Vec2 d) {
    // Each segment's ends must lie strictly on opposite sides of the other's line. A zero, from an
    // end touching the line or from collinear segments, does not count as a crossing.
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SelfIntersects(const std::vector<b2Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// Counter-clockwise and strictly convex at every corner.
bool IsConvex(const std::vector<b2Vec2>& p, const std::vector<int>& idx) {
    // Corners are given as indices into p, so the full outline and a trial merge can be tested
    // without copying points.
    size_t n = idx.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[size_t(idx[i])], p[size_t(idx[(i + 1) % n])], p[size_t(idx[(i + 2) % n])]) <= 1e-9f) return false;
    return true;
}

bool InTriangle(b2Vec2 q, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    // Needs a, b, c counter-clockwise. Points on the border count as inside, so a corner lying on
    // a candidate ear's edge blocks that ear.
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; false when no ear is left.
bool Triangulate(const std::vector<b2Vec2>& p, std::vector<std::vector<int>>& out) {
    // The corners not yet clipped, in outline order; p itself is left alone so the indices in the
    // pieces stay valid.
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = int(i);
    while (idx.size() > 3) {
        bool clipped = false;
        size_t m = idx.size();
        for (size_t k = 0; k < m && !clipped; ++k) {
            int a = idx[(k + m - 1) % m], b = idx[k], c = idx[(k + 1) % m];
            // A reflex or straight corner cannot be an ear.
            if (Cross(p[size_t(a)], p[size_t(b)], p[size_t(c)]) <= 0) continue;
            bool empty = true;
            for (int q : idx)
                if (q != a && q != b && q != c && InTriangle(p[size_t(q)], p[size_t(a)], p[size_t(b)], p[size_t(c)])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.push_back({a, b, c});
            // The positions shift after an erase, so the scan ends here and starts again on the
            // smaller polygon.
            idx.erase(idx.begin() + long(k));
            clipped = true;
        }
        // A full round without an ear would repeat forever, so it ends in failure.
        if (!clipped) return false;
    }
    // The last three corners are the final triangle: five corners take two clips plus this one,
    // three pieces in all.
    out.push_back(idx);
    return true;
}

// Joins neighbouring pieces while the result stays convex and within Box2D's vertex limit.
void MergePieces(const std::vector<b2Vec2>& p, std::vector<std::vector<int>>& pieces) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                auto& A = pieces[i];
                auto& B = pieces[j];
                // The shared edge's two corners count once: two triangles make 3 + 3 - 2 = 4
                // corners.
                if (A.size() + B.size() - 2 > size_t(b2_maxPolygonVertices)) continue;
                for (size_t ea = 0; ea < A.size() && !merged; ++ea) {
                    int u = A[ea], v = A[(ea + 1) % A.size()];
                    for (size_t eb = 0; eb < B.size() && !merged; ++eb) {
                        // Both pieces run counter-clockwise, so a shared edge appears as u to v in
                        // A and as v to u in B.
                        if (B[eb] != v || B[(eb + 1) % B.size()] != u) continue;
                        std::vector<int> m;
                        // For A = {0, 1, 2} and B = {0, 2, 3} the shared edge has u = 2 and v = 0.
                        // A contributes 0, 1, 2 and B adds 3, giving {0, 1, 2, 3}.
                        for (size_t k = 0; k < A.size(); ++k) m.push_back(A[(ea + 1 + k) % A.size()]);      // v ... u
                        for (size_t k = 2; k < B.size(); ++k) m.push_back(B[(eb + k) % B.size()]);          // after u, before v
                        if (!IsConvex(p, m)) continue;
                        A = std::move(m);
                        pieces.erase(pieces.begin() + long(j));
                        merged = true;
                    }
                }
            }
    }
}

// At least one piece Box2D can hold.
bool HasBody(const std::vector<b2Vec2>& p, const std::vector<std::vector<int>>& pieces, std::string& why) {
    // The buffers are of fixed size, so no piece may have more corners than b2_maxPolygonVertices;
    // the splitting and merging keep to that.
    b2Vec2 buf[b2_maxPolygonVertices], hull[b2_maxPolygonVertices];
    for (const auto& piece : pieces) {
        for (size_t k = 0; k < piece.size(); ++k) buf[k] = p[size_t(piece[k])];
        int m = HullForBox2D(buf, int(piece.size()), hull);
        // Uses the same hull and area limits as AddConvex. One good piece is enough, since slivers
        // are simply skipped when the fixtures are made.
        if (m >= 3 && std::fabs(SignedArea(std::vector<b2Vec2>(hull, hull + m))) >= kMinPieceArea) return true;
    }
    why = "the polygon is too thin for the physics";
    return false;
}

// The outline as Box2D can take it, split into convex pieces of `p`; false with `why` when
// it cannot be held. Shared by the physics and the content check, so both refuse alike.
bool PrepareOutline(const Vec2* points, int count, std::vector<b2Vec2>& p, std::vector<std::vector<int>>& pieces,
                    std::string& why) {
    if (count > PolygonCollider2D::kMaxPoints) {
        // Splitting a concave outline costs the cube of its corners: 64 take under a millisecond.
        why = "a polygon has at most " + std::to_string(PolygonCollider2D::kMaxPoints) + " points (it has " +
              std::to_string(count) + ")";
        return false;
    }
    p.clear();
    p.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Vec2 q = points[i];
        if (!Mathf::IsFinite(q)) {
            why = "point " + std::to_string(i) + " is not finite";
            return false;
        }
        // Points closer than Box2D's slop are one point to it.
        if (!p.empty() && b2DistanceSquared(p.back(), ToB2(q)) < b2_linearSlop * b2_linearSlop) continue;
        // Compared with the last kept point, not the last given one, so a run of tiny steps still
        // yields a corner once it has moved far enough.
        p.push_back(ToB2(q));
    }
    while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) < b2_linearSlop * b2_linearSlop) p.pop_back();
    // Straight-through corners add nothing.
    for (size_t i = 0; p.size() >= 3 && i < p.size();) {
        size_t n = p.size();
        b2Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        b2Vec2 e1 = b - a, e2 = c - b;
        // In (0,0), (1,0), (2,0), (2,2) the corner (1,0) has cross product 0 and dot product 1, so
        // it goes. The dot test keeps a spike that doubles straight back. After an erase i stays
        // put, because the next corner has moved into its slot.
        if (std::fabs(b2Cross(e1, e2)) <= 1e-6f * e1.Length() * e2.Length() && b2Dot(e1, e2) > 0) p.erase(p.begin() + long(i));
        else ++i;
    }
    if (p.size() < 3) {
        why = "a polygon needs at least three distinct corners (it has " + std::to_string(p.size()) + ")";
        return false;
    }
    float area = SignedArea(p);
    // The limit is the area of a right triangle whose legs are one slop long.
    if (std::fabs(area) < 0.5f * b2_linearSlop * b2_linearSlop) {
        why = "the polygon has no area";
        return false;
    }
    // The convexity test and the ear clipping both take counter-clockwise order for granted. A
    // mirroring transform can turn the order round, so it is settled here.
    if (area < 0) std::reverse(p.begin(), p.end());
    std::vector<int> all(p.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    pieces.clear();
    if (IsConvex(p, all)) {
        if (p.size() <= size_t(b2_maxPolygonVertices)) {
            pieces.push_back(all);
        } else {
            // A fan from corner 0, up to eight corners a piece.
            for (size_t s = 1; s + 1 < p.size(); s += b2_maxPolygonVertices - 2) {
                // Ten corners with a limit of eight give {0, 1, ..., 7} and {0, 7, 8, 9}. The step
                // is two less than the limit because neighbouring pieces share corner 0 and one
                // more; the loop condition leaves each piece at least three corners.
                std::vector<int> piece{0};
                for (size_t k = s; k < p.size() && piece.size() < size_t(b2_maxPolygonVertices); ++k) piece.push_back(int(k));
                pieces.push_back(piece);
            }
        }
        return HasBody(p, pieces, why);
    }
    // Must come before Triangulate, which expects a simple outline.
    if (SelfIntersects(p)) {
        why = "the polygon's outline crosses itself";
        return false;
    }
    if (!Triangulate(p, pieces)) {
        why = "the polygon could not be split into convex pieces";
        return false;
    }
    // Fewer, larger pieces mean fewer fixtures for the same area.
    MergePieces(p, pieces);
    return HasBody(p, pieces, why);
}

}  // namespace

std::string ShapeBuilder::Name() const { return std::string(owner.TypeName()) + " on '" + owner.node().name() + "'"; }

float ShapeBuilder::RadiusScale() const {
    // A Box2D circle cannot become an ellipse, so uneven scaling uses the larger axis: a scale of
    // 2 by 3 multiplies the radius by 3.
    return std::max(std::hypot(toBody.a, toBody.b), std::hypot(toBody.c, toBody.d));
}

bool ShapeBuilder::MassFits(b2Vec2 centroid, float size) {
    // Box2D keeps a body's inertia about its origin and takes m·d² off it: a small shape
    // far out leaves float rounding. A thousand times its size stays well clear of that.
    constexpr float kMaxExtent = 1e6f, kMaxDistancePerSize = 1000;
    // Without density the shape adds no mass, so there is nothing to round badly.
    if (def.density <= 0) return true;
    float d = centroid.Length();
    // A piece of size 0.5 may lie up to 500 units from the body's origin: 400 passes, 600 is
    // refused.
    if (d + size <= kMaxExtent && d <= kMaxDistancePerSize * size) return true;
    // The flag limits this to one message for a builder, however many pieces fail, and tells
    // AddPolygon that the reason is already logged.
    if (!refusedMass)
        Log::Error(Name(), ": a piece of size ", size, " lies ", d, " units from its body's origin, too far or too large"
                   " for the physics to weigh (at most ", kMaxDistancePerSize, " times its size, within ", kMaxExtent,
                   " units); the collider is left out of the world");
    refusedMass = true;
    return false;
}

bool ShapeBuilder::AddCircle(Vec2 center, float radius) {
    Vec2 c = toBody.Apply(center);
    float r = radius * RadiusScale();
    // Measured after the transform, so a valid radius can still be refused when the node's scale
    // shrinks it below the slop.
    if (!Mathf::IsFinite(c) || !std::isfinite(r) || r < b2_linearSlop) {
        Log::Error(Name(), ": the circle's radius in the world (", r, ") is too small or not finite; the collider is left out of the world");
        return false;
    }
    if (!MassFits(ToB2(c), r)) return false;
    b2CircleShape s;
    s.m_p = ToB2(c);
    s.m_radius = r;
    // A pointer to a local is enough, since CreateFixture clones the shape.
    def.shape = &s;
    out.push_back(body->CreateFixture(&def));
    return true;
}

bool ShapeBuilder::AddEdge(Vec2 a, Vec2 b, float radius) {
    Vec2 p = toBody.Apply(a), q = toBody.Apply(b);
    // Silent, because a chain may lose some segments; EdgeCollider2D logs when none is left. Edges
    // have no mass in Box2D, so MassFits is not asked.
    if (!Mathf::IsFinite(p) || !Mathf::IsFinite(q) || Vec2::Distance(p, q) < b2_linearSlop) return false;
    b2EdgeShape s;
    s.SetTwoSided(ToB2(p), ToB2(q));
    s.m_radius = b2_polygonRadius + radius * RadiusScale();  // Box2D's usual skin, plus the edge's own
    def.shape = &s;
    out.push_back(body->CreateFixture(&def));
    return true;
}

bool ShapeBuilder::AddConvex(const b2Vec2* pts, int n) {
    b2Vec2 hull[b2_maxPolygonVertices];
    int m = HullForBox2D(pts, n, hull);
    if (m < 3) return false;
    std::vector<b2Vec2> v(hull, hull + m);
    if (std::fabs(SignedArea(v)) < kMinPieceArea) return false;
    // The average of the corners approximates the centre of mass, and the farthest corner gives
    // the size. A 2 by 2 square around (10, 0) has distance 10 and size about 1.41.
    b2Vec2 centroid = b2Vec2_zero;
    for (const b2Vec2& q : v) centroid += (1.0f / float(m)) * q;
    float size = 0;
    for (const b2Vec2& q : v) size = std::max(size, b2Distance(q, centroid));
    if (!MassFits(centroid, size)) return false;
    b2PolygonShape s;
    s.Set(hull, m);
    def.shape = &s;
    out.push_back(body->CreateFixture(&def));
    return true;
}

std::string PolygonCollider2D::OutlineProblem(const std::vector<Vec2>& points) {
    std::vector<b2Vec2> p;
    std::vector<std::vector<int>> pieces;
    std::string why;
    // Runs on the points as given, without offset or node scale, so an outline accepted here can
    // still be refused in the world when scaling makes it too small.
    return PrepareOutline(points.data(), int(points.size()), p, pieces, why) ? std::string() : why;
}

bool ShapeBuilder::AddPolygon(const Vec2* points, int count) {
    std::vector<Vec2> inBody(size_t(std::max(count, 0)));
    // Transformed first, so that the slop and area limits apply to the size the body will really
    // have.
    for (int i = 0; i < count; ++i) inBody[size_t(i)] = toBody.Apply(points[i]);
    std::vector<b2Vec2> p;
    std::vector<std::vector<int>> pieces;
    std::string why;
    if (!PrepareOutline(inBody.data(), count, p, pieces, why)) {
        Log::Error(Name(), ": ", why, "; the collider is left out of the world");
        return false;
    }
    bool any = false;
    b2Vec2 buf[b2_maxPolygonVertices];
    for (const auto& piece : pieces) {
        for (size_t k = 0; k < piece.size(); ++k) buf[k] = p[size_t(piece[k])];
        // |= calls AddConvex for each piece even after a success; a piece that cannot be held is
        // left out while the others stay.
        any |= AddConvex(buf, int(piece.size()));
    }
    if (!any && !refusedMass) Log::Error(Name(), ": the polygon is too thin for the physics; the collider is left out of the world");
    return any;
}

}  // namespace engine
