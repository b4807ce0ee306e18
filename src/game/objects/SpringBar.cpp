#include "game/objects/SpringBar.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace kegloop {

void SpringBar::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("rb", rb);
    v("toAngle", toAngle);
    v("rotateVel", rotateVel);
    v("flip", flip);
    v("isPushing", isPushing);
}

void SpringBar::Start() {
    rb = GetComponent<engine::RigidBody2D>();
    if (!rb) engine::Log::Error("SpringBar: '", node().Path(), "' has no RigidBody2D on its node; it cannot bend");
    flip = node().localScale().x > 0 ? 1 : -1;
    rest_ = rb ? rb->rotation() : node().rotation();
}

void SpringBar::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isPushing || !rb || !other.node().CompareTag("Ball")) return;
    StartCoroutine(DoPush());
}

engine::Routine SpringBar::DoPush() {
    isPushing = true;
    rb->SetRotation(rest_);
    const float target = toAngle * float(flip);
    const float limit = std::fabs(target) - 0.1f;
    float angle = 0;
    // A request made before a step's routines run would be replaced by theirs before that
    // step carries it out: the first 0.4° would be lost. Bend from the next step on.
    co_await engine::Wait::NextFixedStep();
    if (!rb) co_return;
    while (std::fabs(angle) < limit) {
        engine::Log::Info(angle, " ", target, " ", limit);
        angle = engine::Mathf::MoveTowards(angle, target, rotateVel);
        rb->MoveRotation(rest_ + angle);
        co_await engine::Wait::NextFixedStep();
        if (!rb) co_return;
    }
    rb->MoveRotation(rest_);   // the snap that throws
    isPushing = false;
}

}  // namespace kegloop
