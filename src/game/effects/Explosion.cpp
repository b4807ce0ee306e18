/*
 * Sizes the shock rings from a blast's force and starts all the particle systems of the explosion
 * together. Both overloads that do anything call the base class first and Play last; the one with
 * a force sets the ring sizes in between, so that they hold when the rings start.
 */
#include "game/effects/Explosion.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/SparkParticles.h"

namespace kegloop {

namespace {
// Ring sizes are looks: they draw from their own generator, not the one physics uses.
float LookRange(float min, float max) {
    // Xorshift state: it must not be zero, because zero maps to itself and every later draw would
    // be the same.
    static uint32_t state = 0x2545f491u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return engine::Random::FloatFromBits(state >> 8, min, max);
}
}  // namespace

void Explosion::Fields(engine::FieldVisitor& v) {
    EffectAbstract::Fields(v);
    v("Main", Main);
    v("Ring", Ring);
    v("Flash", Flash);
    v("Debris", Debris);
    v("Sparks", Sparks);
}

// Main speaks for the whole set; without it the first ring does, and with neither the effect
// always counts as idle.
bool Explosion::IsActive() const {
    if (Main) return Main->isPlaying();
    return !Ring.empty() && Ring[0] && Ring[0]->isPlaying();
}

void Explosion::Active(engine::Vec3 pos) {
    EffectAbstract::Active(pos);
    Play();
}

// Force 4 gives 0.12 + 0.08 = 0.2, force 10 gives 0.38, and 14 or more gives 0.5.
float Explosion::RingSize(float force) { return std::clamp(force, 4.0f, 14.0f) * 0.3f / 10.0f + 0.08f; }

void Explosion::Active(engine::Vec3 pos, float force) {
    EffectAbstract::Active(pos, force);
    float s = RingSize(force);
    for (auto& r : Ring) {
        if (!r) continue;
        // Each ring draws its own size: between 0.28 and 0.38 for force 10.
        float size = LookRange(std::max(0.1f, s - 0.1f), s);
        r->SetStartSize(size, size);
    }
    Play();
}

void Explosion::Play() {
    if (Main) Main->Play();
    for (auto& r : Ring)
        if (r) r->Play();
    if (Sparks) Sparks->Play();
    if (Flash) Flash->Play();
    for (auto& d : Debris)
        if (d) d->Play();
}

}  // namespace kegloop
