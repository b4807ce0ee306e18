/*
 * Passes effect requests on to the pool after telling an optional observer. The observer hears of
 * a request even when no manager exists or the type has no usable template, because it is called
 * before the lookup.
 */
#include "game/effects/PlayEffect.h"

#include "game/effects/EffectAbstract.h"
#include "game/effects/EffectManager.h"

namespace kegloop {

namespace {

EffectObserver gObserver = nullptr;
void* gObserverUser = nullptr;

EffectAbstract* IdleEffect(EffectType type) {
    return EffectManager::Instance ? EffectManager::Instance->GetEffect(type) : nullptr;
}

}  // namespace

void SetEffectObserver(EffectObserver observer, void* user) {
    gObserver = observer;
    gObserverUser = user;
}

void PlayEffect(EffectType type, engine::Vec3 pos) {
    if (gObserver) gObserver(type, pos, gObserverUser);
    if (EffectAbstract* e = IdleEffect(type)) e->Active(pos);
}

void PlayEffect(EffectType type, engine::Vec3 pos, engine::Color color, int amount) {
    if (gObserver) gObserver(type, pos, gObserverUser);
    // The int argument picks the overload with a particle count, not the one whose last parameter
    // is a bool.
    if (EffectAbstract* e = IdleEffect(type)) e->Active(pos, color, amount);
}

}  // namespace kegloop
