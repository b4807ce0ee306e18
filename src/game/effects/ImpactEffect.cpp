#include "game/effects/ImpactEffect.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"

namespace kegloop {

void ImpactEffect::Fields(engine::FieldVisitor& v) {
    EffectAbstract::Fields(v);
    v("ani", ani);
}

void ImpactEffect::Active(engine::Vec3 pos) {
    PlaceUnderManager(pos);
    node().SetActive(true);  // the animator starts over from its entry state
}

}  // namespace kegloop
