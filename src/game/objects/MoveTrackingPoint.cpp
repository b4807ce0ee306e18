/*
 * Steps an object towards one point of a list at a time. Each Advance either moves it closer or,
 * when it is already within archorRadius, only picks the next index, so the call that finds the
 * point reached does not move. The point's position is read anew on every call, so a moving point
 * is followed.
 */
#include "game/objects/MoveTrackingPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace kegloop {

using engine::Vec3;

void MoveTrackingPoint::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("poss", poss);
    v("speed", speed);
    v("archorRadius", archorRadius);
    v("curretPosIndex", curretPosIndex);
    v("loop", loop);
    v("dir", dir);
}

void MoveTrackingPoint::Start() {
    FrameMover::Start();
    trans = &node();
    if (poss.empty()) engine::Log::Warning("MoveTrackingPoint: '", node().Path(), "' has no points; it stays where it is");
    // An index outside the list restarts at the first point; with an empty list 0 is still out of
    // range, and Advance returns at once.
    if (curretPosIndex < 0 || curretPosIndex >= int(poss.size())) curretPosIndex = 0;
}

void MoveTrackingPoint::Advance(float dt) {
    if (curretPosIndex < 0 || curretPosIndex >= int(poss.size())) return;
    engine::Node* p = poss[size_t(curretPosIndex)].Get();
    if (!p) return;
    Vec3 at = Position();
    engine::Vec2 goal = p->position().xy();
    if (engine::Vec2::Distance(at.xy(), goal) > archorRadius) {
        // Only x and y steer; z is written as 0 on every step.
        MoveTo(Vec3(StepTowards(at.xy(), goal, speed * dt), 0));
        return;
    }
    NextPoint();
}

void MoveTrackingPoint::NextPoint() {
    int n = int(poss.size());
    if (n < 2) return;   // one point: stay on it (turning back would pick index -1)
    if (loop) {
        curretPosIndex = (curretPosIndex + 1) % n;
    } else if (dir) {
        // With three points the index runs 0, 1, 2, then 3 turns into 1, so an end point is not
        // chosen twice in a row.
        if (++curretPosIndex >= n) {
            dir = false;
            curretPosIndex = n - 2;
        }
    } else if (--curretPosIndex < 0) {
        dir = true;
        curretPosIndex = 1;
    }
}

}  // namespace kegloop
