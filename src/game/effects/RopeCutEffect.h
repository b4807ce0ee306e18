// Puffs where a rope is cut. It switches itself off one second (scaled) after it starts.
#pragma once

#include "game/effects/EffectAbstract.h"

namespace kegloop {

class RopeCutEffect : public EffectAbstract {
    ENGINE_COMPONENT(RopeCutEffect)
public:
    static constexpr float kLifetime = 1.0f;  ///< seconds of scaled time

    using EffectAbstract::Active;
    void Active(engine::Vec3 pos) override;
    void Active(engine::Vec3, engine::Color, bool) override {}
};

}  // namespace kegloop
