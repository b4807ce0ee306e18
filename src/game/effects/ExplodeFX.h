// A blast of fire with a black scorch below it. The scorch stays only where the blast sits
// right on a "Straight" surface or has nothing under it within a unit.
#pragma once

#include "game/effects/EffectAbstract.h"

namespace engine {
class ParticleSystem;
}

namespace kegloop {

class ExplodeFX : public EffectAbstract {
    ENGINE_COMPONENT(ExplodeFX)
public:
    engine::Ref<engine::ParticleSystem> ps;        ///< on the own node when unset
    engine::Ref<engine::ParticleSystem> blackPS;   ///< a child system of `ps`

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    bool IsActive() const override;
    using EffectAbstract::Active;
    void Active(engine::Vec3 pos) override;
    void Active(engine::Vec3 pos, engine::Color color, bool vibration) override;
};

}  // namespace kegloop
