// An animated blast with debris and a sound; its animation switches it off at the end.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/effects/EffectAbstract.h"

namespace engine {
class Animator;
class ParticleSystem;
}

namespace kegloop {

class ExplodeEffect : public EffectAbstract {
    ENGINE_COMPONENT(ExplodeEffect)
public:
    std::vector<engine::Ref<engine::ParticleSystem>> debrisPs;
    engine::Ref<engine::Animator> ani;
    engine::AudioClipRef explodeSFX;

    void Fields(engine::FieldVisitor& v) override;
    using EffectAbstract::Active;
    void Active(engine::Vec3 pos, engine::Color color, bool vibration) override;
};

}  // namespace kegloop
