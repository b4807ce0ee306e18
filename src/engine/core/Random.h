// One engine-wide random generator, seedable so that runs repeat. Integer ranges exclude
// their upper bound; float ranges include both bounds.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void Seed(uint32_t seed);
    /// Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    /// Float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    /// The float draw for a raw 24-bit value: 0 gives min, 2^24 - 1 gives max.
    static float FloatFromBits(uint32_t bits24, float min, float max);
    static uint32_t NextBits();
};

}  // namespace engine
