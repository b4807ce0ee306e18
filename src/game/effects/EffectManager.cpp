/*
 * Keeps a list of switched-off instances for each effect type and hands out the first idle one,
 * making another when none is idle. BuildPool runs once, from Start or from an earlier GetEffect,
 * and MakeInstance serves both that first fill and later growth. No call returns an effect to the
 * pool: it counts as free as soon as its own IsActive turns false. The fireworks lists lie outside
 * the pool and are played and stopped directly.
 */
#include "game/effects/EffectManager.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/EffectAbstract.h"

namespace kegloop {

using engine::Log;

EffectManager* EffectManager::Instance = nullptr;

void EffectManager::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("effectPrefabs", effectPrefabs);
    v("fireworks", fireworks);
    v("fireworksTop", fireworksTop);
}

void EffectManager::Awake() { Instance = this; }

void EffectManager::Start() {
    Instance = this;
    BuildPool();
}

void EffectManager::OnDestroy() {
    // Another manager may have taken over the slot by now, so only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void EffectManager::BuildPool() {
    if (built_) return;
    built_ = true;
    // Made up front so that a cascade of hits instantiates nothing in play.
    for (int type = 0; type < kTypeCount; ++type) {
        // Room for twice the first fill (10 for a count of 5), so early growth does not reallocate
        // the list.
        effectList[size_t(type)].reserve(size_t(kPreMade[size_t(type)]) * 2);
        for (int i = 0; i < kPreMade[size_t(type)]; ++i)
            if (!MakeInstance(type)) break;  // logged once per type
    }
}

EffectAbstract* EffectManager::MakeInstance(int type) {
    const engine::Node* prefab = size_t(type) < effectPrefabs.size() ? effectPrefabs[size_t(type)].Get() : nullptr;
    if (!prefab) {
        if (warned_[size_t(type)]) return nullptr;
        warned_[size_t(type)] = true;
        Log::Error("EffectManager: no template for effect type ", type, " (set effectPrefabs[", type, "] on '",
                   node().Path(), "')");
        return nullptr;
    }
    engine::Node* n = scene().Instantiate(prefab, &node());
    if (!n) return nullptr;
    auto* effect = n->GetComponent<EffectAbstract>();
    if (!effect) {
        Log::Error("EffectManager: the template '", prefab->Path(), "' of effect type ", type,
                   " has no effect component (ImpactEffect, ImpactPinEffect, RopeCutEffect, ...)");
        // The copy already hangs under this node, so without this each failed request would leave
        // a stray child behind.
        scene().Destroy(n);
        return nullptr;
    }
    n->SetActive(false);
    effectList[size_t(type)].push_back(effect);
    return effect;
}

EffectAbstract* EffectManager::GetEffect(EffectType type) {
    int t = int(type);
    if (t < 0 || t >= kTypeCount) {
        Log::Error("EffectManager: unknown effect type ", t);
        return nullptr;
    }
    BuildPool();  // a request in the very first frame, before Start
    // Nothing marks the returned instance as taken: until the caller activates it, the next
    // request for the type gets the same one.
    for (auto& e : effectList[size_t(t)])
        if (e && !e->IsActive()) return e.Get();
    return MakeInstance(t);
}

void EffectManager::FireWork() {
    ++fireWorks;
    for (auto& ps : fireworks)
        if (ps) ps->Play();
}

void EffectManager::FireWorkTop() {
    for (auto& ps : fireworksTop)
        if (ps) ps->Play();
}

void EffectManager::StopFirework() {
    for (auto& ps : fireworks)
        if (ps) ps->Stop(false, true);
}

}  // namespace kegloop
