// A burst of particles: sparks where a pin is hit, or the coloured debris of a destroyed
// ball (colour and count given by the caller). Busy while its particles fly. A plain
// Active(pos) shows the template's own colour and count, whatever the last caller chose.
#pragma once

#include "game/effects/EffectAbstract.h"

namespace engine {
class ParticleSystem;
}

namespace kegloop {

class ImpactPinEffect : public EffectAbstract {
    ENGINE_COMPONENT(ImpactPinEffect)
public:
    engine::Ref<engine::ParticleSystem> ps;   ///< found on the own node when unset

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    bool IsActive() const override;
    using EffectAbstract::Active;
    void Active(engine::Vec3 pos) override;
    void Active(engine::Vec3 pos, engine::Color color, int amount) override;
    void Active(engine::Vec3, engine::Color, bool) override {}

private:
    engine::ParticleSystem* System();
    // The template's own look, put back for a plain hit after a coloured burst.
    engine::Color ownColor_ = engine::Color::White();
    engine::Color ownColor2_ = engine::Color::White();
    int ownAmount_ = -1;
};

}  // namespace kegloop
