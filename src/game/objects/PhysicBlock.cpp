/*
 * Filters a block's collisions by impact energy and answers those above the threshold with sound,
 * shake and effect together. It keeps no state between hits, so each new loud contact answers
 * again.
 */
#include "game/objects/PhysicBlock.h"

#include "audio/PlaySFX.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/effects/CameraShake.h"
#include "game/effects/PlayEffect.h"
#include "game/objects/ImpactEnergy.h"

namespace kegloop {

void PhysicBlock::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("rb", rb);
    v("impactSFXs", impactSFXs);
}

void PhysicBlock::Start() {
    rb = GetComponent<engine::RigidBody2D>();
    if (!rb) engine::Log::Error("PhysicBlock: '", node().Path(), "' has no RigidBody2D; hits cannot be judged");
}

void PhysicBlock::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Contacts with a collider that has no rigid body stay silent, however hard.
    if (!collision.rigidbody || !rb) return;
    // With mass 4, a relative speed of 20 gives exactly 800 and stays silent; 21 gives 882 and is
    // heard. Written as a negated test, it also rejects a NaN energy.
    if (!(ImpactEnergy(rb->mass(), collision.relativeVelocity) > kLoudImpact)) return;
    PlayRandomSFX(impactSFXs, 0.8f);
    ShakeCamera(0.09f, 0.05f);
    // Without a contact point the effect falls back to the block's own position.
    engine::Vec2 p = collision.contactCount > 0 ? collision.GetContact(0).point : node().position().xy();
    PlayEffect(EffectType::Impact, engine::Vec3(p, 0));
}

}  // namespace kegloop
