/*
 * Plays a particle burst either in the template's own look or in a caller's colour and count.
 * System finds the particle system and records that look before an Active call changes it. The
 * plain Active puts the recorded look back; the coloured one runs the plain one first and then
 * writes its own values over it.
 */
#include "game/effects/ImpactPinEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"

namespace kegloop {

void ImpactPinEffect::Fields(engine::FieldVisitor& v) {
    EffectAbstract::Fields(v);
    v("ps", ps);
}

void ImpactPinEffect::Awake() { System(); }

engine::ParticleSystem* ImpactPinEffect::System() {
    if (!ps) ps = GetComponent<engine::ParticleSystem>();
    // -1 means not recorded yet. A system without bursts records 0, so the look is still taken
    // only once; taking it again later could store a caller's colour as the template's.
    if (ps && ownAmount_ < 0) {
        ownColor_ = ps->startColor;
        ownColor2_ = ps->startColor2;
        ownAmount_ = ps->bursts.empty() ? 0 : ps->bursts[0].count;
    }
    return ps.Get();
}

bool ImpactPinEffect::IsActive() const {
    // Before its first use the system may not be looked up yet: an inactive node is idle.
    return ps ? !ps->isStopped() : node().activeInHierarchy();
}

void ImpactPinEffect::Active(engine::Vec3 pos) {
    node().SetActive(true);
    node().SetPosition(pos);
    if (engine::ParticleSystem* s = System()) {
        s->startColor = ownColor_;
        s->startColor2 = ownColor2_;
        if (!s->bursts.empty()) s->bursts[0].count = ownAmount_;
        s->Play();
    } else engine::Log::Error("ImpactPinEffect: '", node().Path(), "' has no ParticleSystem");
}

void ImpactPinEffect::Active(engine::Vec3 pos, engine::Color color, int amount) {
    Active(pos);
    if (engine::ParticleSystem* s = System()) {
        s->SetStartColor(color);
        s->SetBurstCount(0, amount);
    }
}

}  // namespace kegloop
