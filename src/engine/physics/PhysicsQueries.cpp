// Queries of the physics world: ray casts and overlaps into caller buffers.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

// Every query callback here asks this gate first. `out` is written just when the answer is true,
// so callers test the result before they read their own uninitialised pointer. A fixture whose
// user data holds no collider is refused, and sensors pass only while the global trigger setting
// allows it.
bool PassesFilter(const b2Fixture* f, uint32_t mask, Collider2D*& out) {
    Collider2D* c = ColliderOf(f);
    if (!c) return false;
    if (f->IsSensor() && !Physics2D::queriesHitTriggers()) return false;
    // The mask has one bit per layer: layer 3 needs bit value 8, so a mask of 8 or 12 lets it pass
    // and a mask of 4 does not.
    if (!(mask & (1u << c->node().layer()))) return false;
    out = c;
    return true;
}

// Adds `c` to the first `count` entries of `out` unless it is there already.
bool AddUnique(std::span<Collider2D*> out, int& count, Collider2D* c) {
    for (int i = 0; i < count; ++i)
        if (out[size_t(i)] == c) return false;
    // There is no room check here. Callers must make sure that `count` is below the buffer size,
    // which they do by ending the query as soon as the buffer is full.
    out[size_t(count++)] = c;
    return true;
}

}  // namespace

// Gathers hits in two passes, the ray itself and then the colliders around its origin, sorts them
// by distance and copies the nearest hit of each collider until `results` is full. The return
// value is the number of entries filled.
int PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::span<RaycastHit2D> results) {
    // Cleared ahead of the early returns, so a refused ray leaves no hits of an earlier call in
    // the buffer.
    for (RaycastHit2D& r : results) r = {};
    if (results.empty()) return 0;
    if (!Mathf::IsFinite(origin) || !Mathf::IsFinite(direction) || std::isnan(distance)) {
        Log::Error("Physics2D.Raycast: origin, direction and distance must be numbers; nothing is hit");
        return 0;
    }
    // Scaled by its largest part first, so that a huge direction does not overflow.
    float largest = std::max(std::fabs(direction.x), std::fabs(direction.y));
    // A direction of (3e30, 4e30) would overflow when squared. Here it becomes (0.75, 1) with
    // length 1.25, and the division below gives (0.6, 0.8).
    Vec2 unit = largest > 0 ? direction * (1.0f / largest) : Vec2{};
    float len = unit.Length();
    if (largest < 1e-12f || len == 0) {
        Log::Error("Physics2D.Raycast: the direction is zero; nothing is hit");
        return 0;
    }
    // A distance of zero or less is a quiet miss. Infinity passes and is cut to kFarthest below.
    if (!(distance > 0)) return 0;
    constexpr float kFarthest = 1e5f;  // an "infinite" ray ends here
    float reach = std::min(distance, kFarthest);
    b2Vec2 p1 = ToB2(origin);
    b2Vec2 dir = ToB2(unit * (1.0f / len));
    b2Vec2 p2 = p1 + reach * dir;
    // Far out, a short ray can vanish in rounding: at x = 1e6 floats are 0.0625 apart, so adding
    // 0.01 gives the same point.
    if (p2 == p1) {  // Box2D aborts on a ray of no length
        Log::Error("Physics2D.Raycast: from (", origin.x, ", ", origin.y, ") a ray of ", reach,
                   " units goes nowhere in float precision; nothing is hit");
        return 0;
    }
    auto& hits = rayHits_;
    hits.clear();
    struct Ray final : b2RayCastCallback {
        std::vector<RayHit>* hits;
        uint32_t mask;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c;
            // -1 makes Box2D ignore this fixture and carry on with the ray unshortened.
            if (!PassesFilter(f, mask, c)) return -1;
            hits->push_back({c, FromB2(point), FromB2(normal), fraction});
            return 1;  // keep going: every hit is collected, then sorted
        }
    } ray;
    ray.hits = &hits;
    ray.mask = mask;
    world_->RayCast(&ray, p1, p2);
    // A ray that starts inside a collider hits it at its origin.
    struct Inside final : b2QueryCallback {
        // Box2D's ray cast reports nothing for a shape that the ray starts in, hence this second
        // query. Fraction 0 sorts such a hit to the front, and the normal points back along the
        // ray.
        std::vector<RayHit>* hits;
        uint32_t mask;
        b2Vec2 p, normal;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c;
            if (PassesFilter(f, mask, c) && f->TestPoint(p)) hits->push_back({c, FromB2(p), FromB2(normal), 0.0f});
            return true;
        }
    } inside;
    inside.hits = &hits;
    inside.mask = mask;
    inside.p = p1;
    inside.normal = -dir;
    b2AABB box;
    // The small box only finds candidates in the broad phase; TestPoint then decides exactly.
    box.lowerBound = p1 - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p1 + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&inside, box);
    std::sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) { return x.fraction < y.fraction; });
    int count = 0;
    for (const RayHit& h : hits) {
        if (count == int(results.size())) break;
        bool seen = false;  // a collider of several pieces is hit once, at its nearest
        for (int i = 0; i < count && !seen; ++i) seen = results[size_t(i)].collider == h.collider;
        if (seen) continue;
        // The fraction is relative to the shortened ray, so it is scaled back. With distance 2e5
        // the ray reaches 1e5, and a fraction of 0.5 gives 5e4 units and a final value of 0.25.
        results[size_t(count++)] = {h.collider, h.point, h.normal, h.fraction * reach, h.fraction * reach / distance};
    }
    return count;
}

int PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, uint32_t mask, std::span<Collider2D*> results) {
    for (Collider2D*& r : results) r = nullptr;
    if (results.empty()) return 0;
    if (!Mathf::IsFinite(center) || !std::isfinite(radius) || radius < 0) {
        Log::Error("Physics2D.OverlapCircle: the centre and a radius of 0 or more must be finite; nothing overlaps");
        return 0;
    }
    b2CircleShape circle;
    // The centre is put into the shape in world units, which is why the overlap test below gives
    // the circle an identity transform.
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    struct Query final : b2QueryCallback {
        const b2CircleShape* circle;
        uint32_t mask;
        std::span<Collider2D*> out;
        int count = 0;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c;
            if (!PassesFilter(f, mask, c)) return true;
            if (b2TestOverlap(circle, 0, f->GetShape(), 0, b2Transform(b2Vec2_zero, b2Rot(0)), f->GetBody()->GetTransform()))
                AddUnique(out, count, c);
            // False ends the query once the buffer is full. Which colliders made it in then
            // follows the broad phase's order, not their distance.
            return count < int(out.size());
        }
    } q;
    q.circle = &circle;
    q.mask = mask;
    q.out = results;
    b2AABB box;
    box.lowerBound = circle.m_p - b2Vec2(radius, radius);
    box.upperBound = circle.m_p + b2Vec2(radius, radius);
    world_->QueryAABB(&q, box);
    return q.count;
}

int PhysicsWorld2D::OverlapPoint(Vec2 point, uint32_t mask, std::span<Collider2D*> results) {
    for (Collider2D*& r : results) r = nullptr;
    if (results.empty()) return 0;
    if (!Mathf::IsFinite(point)) {
        Log::Error("Physics2D.OverlapPoint: the point must be finite; nothing overlaps");
        return 0;
    }
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        uint32_t mask;
        std::span<Collider2D*> out;
        int count = 0;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c;
            // Edge shapes have no inside in Box2D, so TestPoint does not find them.
            if (PassesFilter(f, mask, c) && f->TestPoint(p)) AddUnique(out, count, c);
            return count < int(out.size());
        }
    } q;
    q.p = ToB2(point);
    q.mask = mask;
    q.out = results;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&q, box);
    return q.count;
}

int PhysicsWorld2D::OverlapCollider(const Collider2D& collider, uint32_t mask, std::span<Collider2D*> results) {
    for (Collider2D*& r : results) r = nullptr;
    int count = 0;
    for (b2Fixture* f : collider.fixtures_) {
        if (count == int(results.size())) break;
        // AttachCollider puts the fixtures of a collider on one body, so one disabled body settles
        // it for the rest. A disabled body also has no broad-phase proxies, which GetAABB(0) below
        // needs.
        if (!f->GetBody()->IsEnabled()) break;  // not simulated: out of the broad phase, it overlaps nothing
        struct Query final : b2QueryCallback {
            b2Fixture* self;
            uint32_t mask;
            std::span<Collider2D*> out;
            int* count;
            bool ReportFixture(b2Fixture* g) override {
                Collider2D* c;
                // Skipping the whole body leaves out the collider itself and its neighbours on the
                // same body.
                if (g->GetBody() == self->GetBody() || !PassesFilter(g, mask, c)) return true;
                if (b2TestOverlap(self->GetShape(), 0, g->GetShape(), 0, self->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
                    AddUnique(out, *count, c);
                return *count < int(out.size());
            }
        } q;
        q.self = f;
        q.mask = mask;
        q.out = results;
        // The count is shared by the queries of all pieces, so a collider touched by two pieces is
        // listed once and the room left is tracked across them.
        q.count = &count;
        world_->QueryAABB(&q, f->GetAABB(0));
    }
    return count;
}

}  // namespace engine
