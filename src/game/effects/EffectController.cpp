/*
 * Gives callers one access point, Instance, for starting and stopping scene effects. Some calls
 * act on the objects set through Fields, while FireWorkEndGame and ClearFireWorkEndChapter pass on
 * to EffectManager. Unset references and absent managers are skipped, so such calls quietly do
 * nothing.
 */
#include "game/effects/EffectController.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/EffectManager.h"
#include "game/effects/ExplodeFX.h"
#include "game/effects/Explosion.h"

namespace kegloop {

EffectController* EffectController::Instance = nullptr;

void EffectController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("fireWorks", fireWorks);
    v("waterSplash", waterSplash);
    v("TNTEffect", TNTEffect);
    v("explosion", explosion);
    v("miniBall", miniBall);
}

void EffectController::Awake() { Instance = this; }
void EffectController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EffectController::ExplosionEffect(engine::Vec3 pos) {
    // The two parts are independent: with one unset, the other still starts.
    if (TNTEffect) TNTEffect->Active(pos);
    if (explosion) explosion->Active(pos);
}

void EffectController::WaterSplash(const engine::Node& t, const engine::Node& pos) {
    if (!waterSplash) return;
    engine::Node& n = waterSplash->node();
    // Takes x from `t` and y from `pos`, and keeps the splash's own z so its depth does not
    // change.
    n.SetPosition({t.position().x, pos.position().y, n.position().z});
    waterSplash->Play();
}

void EffectController::ClearFireWorkEndChapter() {
    if (EffectManager::Instance) EffectManager::Instance->StopFirework();
}

void EffectController::FireWorkEndGame() {
    if (EffectManager::Instance) EffectManager::Instance->FireWork();
}

void EffectController::StartFireWork() {
    if (SoundManager::Instance) SoundManager::Instance->PlayFireWork();
    for (auto& f : fireWorks) {
        if (!f) continue;
        f->SetActive(true);
        if (auto* ps = f->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
}

void EffectController::HideFireWork() {
    // The minimum keeps the index inside a shorter list: 4 entries give n = 4.
    size_t n = std::min<size_t>(6, fireWorks.size());
    for (size_t i = 0; i < n; ++i) {
        if (!fireWorks[i]) continue;
        fireWorks[i]->SetActive(false);
        if (auto* ps = fireWorks[i]->GetComponent<engine::ParticleSystem>()) ps->Stop(true, true);
    }
}

void EffectController::BallMini(engine::Vec3 pos) {
    if (!miniBall) return;
    miniBall->node().SetPosition(pos);
    // Clearing between the move and Play removes particles left from an earlier burst, so the new
    // one starts afresh at `pos`.
    miniBall->Clear();
    miniBall->Play();
}

}  // namespace kegloop
