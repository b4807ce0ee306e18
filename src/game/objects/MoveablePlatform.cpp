/*
 * Drives a rigid body along a route that Active builds once from the body's position and the
 * holder's children. FixedUpdate then heads for wayPoints[count], and a step that finds the point
 * reached only changes count and dir. canMove stays false until a route of at least two points
 * exists, which the indexing and the turn both rely on.
 */
#include "game/objects/MoveablePlatform.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody2D.h"

namespace kegloop {

using engine::Vec2;

void MoveablePlatform::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("rb", rb);
    v("wayPointHolder", wayPointHolder);
    v("speed", speed);
    v("count", count);
    v("dir", dir);
}

void MoveablePlatform::Start() {
    if (!rb) rb = GetComponent<engine::RigidBody2D>();
    if (!rb) engine::Log::Error("MoveablePlatform: '", node().Path(), "' has no RigidBody2D to move; it stays still");
    Active();
}

void MoveablePlatform::Active() {
    if (!wayPointHolder || !rb) return;
    wayPoints.clear();
    wayPoints.push_back(engine::Vec3(rb->position(), node().position().z));
    // The points are copied as positions here, so children moved later do not change the route
    // until Active runs again.
    for (const auto& child : wayPointHolder->children())
        wayPoints.push_back(child->localPosition() + wayPointHolder->localPosition());
    if (wayPoints.size() < 2) {
        // Shuttling needs somewhere to go: with only its start the turn would pick index -1.
        engine::Log::Warning("MoveablePlatform: '", node().Path(), "': waypoint holder '", wayPointHolder->name(),
                             "' has no children; the platform stays where it is");
        return;
    }
    // A stored count may not fit the route: 5 with three waypoints becomes 2.
    count = engine::Mathf::Clamp(count, 0, int(wayPoints.size()) - 1);
    // Any stored dir is reduced to one step; 0 becomes 1, since a step of 0 would never leave a
    // waypoint.
    dir = dir < 0 ? -1 : 1;
    canMove = true;
}

void MoveablePlatform::FixedUpdate() {
    if (!canMove || !rb) return;
    Vec2 p = rb->position();
    Vec2 w = wayPoints[size_t(count)].xy();
    Vec2 d = w - p;
    float dist = d.Length();
    if (dist > kArrival) {
        // A remaining distance within one step lands exactly on the waypoint instead of
        // overshooting it. The division is sound because dist is above kArrival here.
        rb->MovePosition(dist <= speed ? w : p + d / dist * speed);
        return;
    }
    count += dir;
    if (count >= 0 && count < int(wayPoints.size())) return;
    dir = -dir;
    // With three waypoints, stepping to 3 turns to 1; with two, 2 turns to 0 and -1 turns to 1.
    count = count < 0 ? 1 : int(wayPoints.size()) - 2;
}

}  // namespace kegloop
