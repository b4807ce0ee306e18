// A short flash where something hits. Its animation switches it off at the end (an event
// calling "Deactive"), which frees it for the next hit.
#pragma once

#include "game/effects/EffectAbstract.h"

namespace engine {
class Animator;
}

namespace kegloop {

class ImpactEffect : public EffectAbstract {
    ENGINE_COMPONENT(ImpactEffect)
public:
    engine::Ref<engine::Animator> ani;

    void Fields(engine::FieldVisitor& v) override;
    using EffectAbstract::Active;
    void Active(engine::Vec3 pos) override;
    void Active(engine::Vec3, engine::Color, bool) override {}
};

}  // namespace kegloop
