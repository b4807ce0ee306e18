// The keys of the effect pool.
#pragma once

namespace kegloop {

enum class EffectType { Explode = 0, Impact = 1, Rope = 2, TNTExplode = 3, Impact2 = 4 };

}  // namespace kegloop
