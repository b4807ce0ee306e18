/*
 * Moves a finger back and forth by one step per frame and, if asked, turns a circle. Steps are not
 * scaled by time, so the pace follows the frame rate.
 */
#include "game/effects/TutController.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace kegloop {

void TutController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("circle", circle);
    v("finger", finger);
    v("angle", angle);
    v("offset", offset);
    v("speed", speed);
    v("moveLeft", moveLeft);
    v("rot", rot);
}

const engine::MethodTable* TutController::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable(Component::Methods()).Add("ResetTut", &TutController::ResetTut);
    return &table;
}

void TutController::ResetTut() {
    // The finger's position and direction are left as they are.
    if (circle) circle->SetLocalRotation(0);
    if (finger) finger->SetActive(true);
}

void TutController::Update() {
    if (rot && circle) circle->SetLocalRotation(circle->localRotation() + float(angle));
    if (!finger) return;
    engine::Vec3 p = finger->localPosition();
    if (moveLeft) {
        p.x -= speed;
        if (p.x < 1 - offset) moveLeft = false;
    } else {
        p.x += speed;
        // The turn comes after the bound is passed: with offset 3 and speed 0.5 the finger goes
        // 2.0, 2.5 and only then heads left, to turn again at -2.5.
        if (p.x > offset - 1) moveLeft = true;
    }
    finger->SetLocalPosition(p);
}

}  // namespace kegloop
