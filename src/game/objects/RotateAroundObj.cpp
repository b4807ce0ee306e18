/*
 * Circles an object around a centre and turns it by the same angle, so it keeps the same side
 * towards the centre.
 */
#include "game/objects/RotateAroundObj.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace kegloop {

using engine::Vec3;

void RotateAroundObj::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("targetPos", targetPos);
    v("speed", speed);
}

void RotateAroundObj::Start() {
    FrameMover::Start();
    trans = &node();
    if (!targetPos) engine::Log::Warning("RotateAroundObj: '", node().Path(), "' has no centre (targetPos); it stays where it is");
}

void RotateAroundObj::Advance(float dt) {
    if (!targetPos) return;
    float turn = speed * dt;
    // The centre is read on every call, and the radius is simply the current x and y offset from
    // it.
    Vec3 centre = targetPos->position(), at = Position();
    // Only x and y go round; the object keeps its own z.
    MoveTo(Vec3(centre.xy() + (at - centre).xy().Rotated(turn), at.z));
    Vec3 e = node().localEulerAngles();
    TurnTo({e.x, e.y, e.z + turn});
}

}  // namespace kegloop
