/*
 * Turns a hard entry into a trigger into a sound and a splash effect, each skipped when its
 * controller is absent; colliders without a rigid body are ignored.
 */
#include "game/objects/WaterZone.h"

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/effects/EffectController.h"

namespace kegloop {

void WaterZone::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("pos", pos);
}

void WaterZone::Start() {
    if (!node().CompareTag("Underwater"))
        engine::Log::Error("WaterZone: '", node().Path(), "' is not tagged \"Underwater\"; blocks will not float in it");
    if (!pos) pos = &node();
}

bool WaterZone::Splashes(const engine::RigidBody2D& body) {
    engine::Vec2 v = body.velocity();
    // Kinetic energy, half the mass times the speed squared: mass 1 at speed 2 gives 2 and
    // splashes, at speed 1 it gives 0.5 and does not.
    return 0.5f * body.mass() * engine::Vec2::Dot(v, v) > kSplashEnergy;
}

void WaterZone::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::RigidBody2D* body = other.attachedRigidbody();
    if (!body || !Splashes(*body)) return;
    if (SoundManager::Instance) SoundManager::Instance->WaterDrop();
    if (EffectController::Instance && pos) EffectController::Instance->WaterSplash(other.node(), *pos);
}

}  // namespace kegloop
