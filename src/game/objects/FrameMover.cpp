/*
 * Chooses between driving the transform and driving the kinematic body. Update and FixedUpdate
 * test MovesBody in opposite ways, so a mover advances in one of them, with that one's time step.
 */
#include "game/objects/FrameMover.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody2D.h"

namespace kegloop {

using engine::Vec2;
using engine::Vec3;

Vec2 StepTowards(Vec2 from, Vec2 to, float maxStep) {
    Vec2 d = to - from;
    float dist = d.Length();
    // Returning the target itself avoids overshoot and a division by zero. From (0, 0) to (10, 0)
    // with maxStep 3 the result is (3, 0).
    return dist <= maxStep || dist <= 0 ? to : from + d / dist * maxStep;
}

void FrameMover::Start() {
    auto* rb = GetComponent<engine::RigidBody2D>();
    body_ = rb && rb->isKinematic() ? rb : nullptr;
}

bool FrameMover::MovesBody() const { return body_ && body_->enabled(); }

void FrameMover::Update() {
    if (!MovesBody()) Advance(engine::Time::deltaTime());
}

void FrameMover::FixedUpdate() {
    if (MovesBody()) Advance(engine::Time::fixedDeltaTime());
}

Vec3 FrameMover::Position() const {
    return MovesBody() ? Vec3(body_->position(), node().position().z) : node().position();
}

void FrameMover::MoveTo(Vec3 world) {
    if (MovesBody()) body_->MovePosition(world.xy());
    else node().SetPosition(world);
}

void FrameMover::TurnTo(Vec3 euler) {
    // A 2D body turns only about z, so a tilt in x or y goes to the transform.
    if (MovesBody() && euler.x == 0 && euler.y == 0) body_->MoveRotation(euler.z);
    else node().SetLocalEulerAngles(euler);
}

}  // namespace kegloop
