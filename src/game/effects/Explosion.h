// A bomb's blast: a fireball, shock rings sized by the blast's force, a flash, debris and
// sparks, all particle systems played together.
#pragma once

#include <vector>

#include "game/effects/EffectAbstract.h"

namespace engine {
class ParticleSystem;
}

namespace kegloop {

class SparkParticles;

class Explosion : public EffectAbstract {
    ENGINE_COMPONENT(Explosion)
public:
    engine::Ref<engine::ParticleSystem> Main;
    std::vector<engine::Ref<engine::ParticleSystem>> Ring;
    engine::Ref<engine::ParticleSystem> Flash;
    std::vector<engine::Ref<engine::ParticleSystem>> Debris;
    engine::Ref<SparkParticles> Sparks;

    void Fields(engine::FieldVisitor& v) override;
    bool IsActive() const override;
    using EffectAbstract::Active;
    void Active(engine::Vec3 pos) override;
    /// `force` sizes the rings: clamped to 4..14, a ring size of 0.2 to 0.5.
    void Active(engine::Vec3 pos, float force) override;
    void Active(engine::Vec3, engine::Color, bool) override {}
    void Play();

    /// The largest ring size for a blast of `force`.
    static float RingSize(float force);
};

}  // namespace kegloop
