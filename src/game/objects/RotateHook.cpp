/*
 * Adds `cos` times the hinge's joint speed to the node's local rotation on every update, doing
 * nothing when Start found no hinge.
 */
#include "game/objects/RotateHook.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody2D.h"  // before Joint2D.h, whose inline calls need it
#include "engine/physics/Joint2D.h"

namespace kegloop {

void RotateHook::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("cos", cos);
}

void RotateHook::Start() {
    hingeJoint2D = GetComponent<engine::HingeJoint2D>();
    if (!hingeJoint2D) engine::Log::Warning("RotateHook: '", node().Path(), "' has no HingeJoint2D to follow; it stays still");
}

void RotateHook::Update() {
    if (!hingeJoint2D) return;
    // With `cos` 0.5 and a joint speed of 40, this frame turns the node 20 degrees.
    rotateSpeed = cos * hingeJoint2D->jointSpeed();
    node().SetLocalRotation(node().localRotation() + rotateSpeed);
}

}  // namespace kegloop
