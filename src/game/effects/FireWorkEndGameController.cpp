/*
 * Gives a firework's animation a set of methods to call by name: they start the burst, ask the
 * sound manager for sounds and hide the node. The sound calls go through small templates that look
 * for the wanted method at compile time, so this code builds whether or not the sound manager has
 * it.
 */
#include "game/effects/FireWorkEndGameController.h"

#include "audio/SoundManager.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"

namespace kegloop {

namespace {
// The chapter sounds are the sound manager's; they play once it has them.
template <typename S> void FlyOn(S* s) {
    // The test depends on S, so a missing method empties the body instead of breaking the build. A
    // null manager is skipped at run time.
    if constexpr (requires(S* m) { m->FireWorkFly(); })
        if (s) s->FireWorkFly();
}
template <typename S> void BurstOn(S* s) {
    if constexpr (requires(S* m) { m->FireWorkActive(); })
        if (s) s->FireWorkActive();
}
template <typename S> void CheerOn(S* s) {
    if constexpr (requires(S* m) { m->EndChapter(); })
        if (s) s->EndChapter();
}
}  // namespace

void FireWorkEndGameController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("par", par);
    v("isSound", isSound);
}

const engine::MethodTable* FireWorkEndGameController::Methods() const {
    // Built on the first call and shared by all instances. It starts from the base table, so
    // inherited names stay callable.
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("FlySound", &FireWorkEndGameController::FlySound)
                                                 .Add("Active", &FireWorkEndGameController::Active)
                                                 .Add("Yay", &FireWorkEndGameController::Yay)
                                                 .Add("HideObject", &FireWorkEndGameController::HideObject);
    return &table;
}

void FireWorkEndGameController::FlySound() { FlyOn(SoundManager::Instance); }

void FireWorkEndGameController::Active() {
    if (par) par->Play();
    // The burst is shown either way; isSound lets one firework of a volley make the bang for all.
    if (isSound) BurstOn(SoundManager::Instance);
}

void FireWorkEndGameController::Yay() {
    if (isSound) CheerOn(SoundManager::Instance);
}

void FireWorkEndGameController::HideObject() { node().SetActive(false); }

}  // namespace kegloop
