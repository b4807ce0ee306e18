/*
 * Sums Euler angles from the node's starting ones and hands the total to TurnTo on each advance.
 */
#include "game/objects/RotateMySelf.h"

#include "engine/core/Node.h"

namespace kegloop {

void RotateMySelf::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("speed", speed);
    v("angleVector", angleVector);
    v("rotateTrans", rotateTrans);
}

void RotateMySelf::Start() {
    FrameMover::Start();
    trans = &node();
    rotateAngleTmp = node().localEulerAngles();
    if (rotateTrans) rotateTrans->SetActive(speed != 0);
}

void RotateMySelf::Advance(float dt) {
    if (speed == 0) return;
    // With the defaults and a step of 0.02 s this adds 2.4 degrees about z.
    rotateAngleTmp += angleVector * (speed * dt);
    TurnTo(rotateAngleTmp);
}

}  // namespace kegloop
