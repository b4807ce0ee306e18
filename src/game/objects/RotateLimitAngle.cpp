/*
 * Keeps one scalar angle that bounces between the limits and rebuilds the Euler angles from it, so
 * nothing is read back from the node.
 */
#include "game/objects/RotateLimitAngle.h"

#include <utility>

#include "engine/core/Node.h"

namespace kegloop {

void RotateLimitAngle::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("angle1", angle1);
    v("angle2", angle2);
    v("speed", speed);
    v("angleVector", angleVector);
}

void RotateLimitAngle::Start() {
    FrameMover::Start();
    trans = &node();
    angle_ = angle1;
    angleTmp = angleVector * angle_;
    node().SetLocalEulerAngles(angleTmp);   // content sits unturned at the origin: local is world
    // The direction is taken before the swap: limits 40 and -10 start the swing at 40 going down,
    // then become -10 and 40.
    dir = angle1 < angle2;
    if (angle1 >= angle2) std::swap(angle1, angle2);
}

void RotateLimitAngle::Advance(float dt) {
    float step = speed * dt;
    if (dir) {
        angle_ += step;
        if (angle_ >= angle2) dir = false;
    } else {
        angle_ -= step;
        if (angle_ <= angle1) dir = true;
    }
    angleTmp = angleVector * angle_;
    TurnTo(angleTmp);
}

}  // namespace kegloop
