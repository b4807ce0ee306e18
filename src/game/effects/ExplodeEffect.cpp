/*
 * Starts the blast's animation, debris and sound at a position, with a vibration on request; the
 * colour passed in is ignored.
 */
#include "game/effects/ExplodeEffect.h"

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "services/Vibration.h"

namespace kegloop {

void ExplodeEffect::Fields(engine::FieldVisitor& v) {
    EffectAbstract::Fields(v);
    v("debrisPs", debrisPs);
    v("ani", ani);
    v("explodeSFX", explodeSFX);
}

void ExplodeEffect::Active(engine::Vec3 pos, engine::Color, bool vibration) {
    PlaceUnderManager(pos);
    // The pool keeps instances switched off, so the node is turned on before its animation and
    // debris are started.
    node().SetActive(true);
    if (ani) ani->Play("explode_ani");
    for (auto& d : debrisPs)
        if (d) d->Play();
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(explodeSFX, 1);
    if (vibration) Vibration::Vibrate(50);
}

}  // namespace kegloop
