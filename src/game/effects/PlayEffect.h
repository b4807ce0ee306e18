// Pooled effects started by level objects. Safe without an effect manager (small test
// scenes, the home screen's toy): nothing plays.
#pragma once

#include "engine/core/Math.h"
#include "game/effects/EffectType.h"

namespace kegloop {

/// A pooled effect started at `pos`.
void PlayEffect(EffectType type, engine::Vec3 pos);
/// A pooled effect in `color` with `amount` particles.
void PlayEffect(EffectType type, engine::Vec3 pos, engine::Color color, int amount);

/// Sees every effect request before the pool does (headless checks and tests); null: none.
using EffectObserver = void (*)(EffectType type, engine::Vec3 pos, void* user);
void SetEffectObserver(EffectObserver observer, void* user);

}  // namespace kegloop
