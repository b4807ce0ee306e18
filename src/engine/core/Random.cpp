/*
 * Shapes the 32-bit output of one shared generator into integers, floats and points, so the same
 * seed and the same order of calls give the same results.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& gen() {
    static std::mt19937 g(5489u);
    return g;
}
constexpr uint32_t kMax24 = (1u << 24) - 1;
}  // namespace

void Random::Seed(uint32_t seed) { gen().seed(seed); }
uint32_t Random::NextBits() { return gen()(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Both bounds widen to 64 bits first, because max - min can overflow an int.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // For min 0 and max 3, 2^32 % 3 is 1, so the limit is 4294967295 and just that one draw is
    // repeated.
    uint64_t r;
    do r = NextBits(); while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

// 24 bits fit a float exactly. The top value returns max itself, since min + (max - min) can round
// to a neighbour.
float Random::FloatFromBits(uint32_t bits24, float min, float max) {
    float t = float(bits24 & kMax24) / float(kMax24);
    return t >= 1.0f ? max : min + (max - min) * t;
}

float Random::Range(float min, float max) { return FloatFromBits(NextBits() >> 8, min, max); }
float Random::Value() { return Range(0.0f, 1.0f); }

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

}  // namespace engine
