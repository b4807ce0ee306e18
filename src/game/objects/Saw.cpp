/*
 * Feeds a growing angle to the body as one rotation request per frame, and passes collisions to
 * HazardContact with the saw's sound.
 */
#include "game/objects/Saw.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody2D.h"
#include "game/objects/HazardContact.h"

namespace kegloop {

void Saw::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("rb", rb);
    v("speed", speed);
    v("angle", angle);
    v("sawSFX", sawSFX);
}

void Saw::Start() {
    rb = GetComponent<engine::RigidBody2D>();
    if (!rb) engine::Log::Error("Saw: '", node().Path(), "' has no RigidBody2D; the blade cannot turn");
}

void Saw::Update() {
    if (!rb) return;
    // Requested before the angle grows, so the defaults ask for 0, 5, 10 and so on.
    rb->MoveRotation(angle);
    angle += speed;
}

void Saw::OnCollisionEnter2D(const engine::Collision2D& collision) { HazardContact(collision, sawSFX); }

}  // namespace kegloop
