/*
 * Connects what enters the trigger to the first hinge found at start; further hinges are collected
 * but not used here.
 */
#include "game/objects/Hook.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/RigidBody2D.h"

namespace kegloop {

void Hook::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("check", check);
}

void Hook::Start() {
    std::vector<engine::HingeJoint2D*> found;
    node().GetComponents(found);
    hingeJoint2D.assign(found.begin(), found.end());
}

void Hook::OnTriggerEnter2D(engine::Collider2D& other) {
    bool block = other.node().CompareTag("Block");
    if (check || !(block || other.node().CompareTag("Stick"))) return;
    if (!hingeJoint2D.empty() && hingeJoint2D.front()) hingeJoint2D.front()->SetConnectedBody(other.attachedRigidbody());
    // Set for blocks only, so a held stick can still be replaced, while a block makes later
    // entries return early.
    if (block) check = true;
}

}  // namespace kegloop
