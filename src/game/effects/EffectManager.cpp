#include "game/effects/EffectManager.h"

namespace kegloop {

EffectManager* EffectManager::Instance = nullptr;

void EffectManager::Awake() { Instance = this; }
void EffectManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void EffectManager::FireWork() { ++fireWorks; }

}  // namespace kegloop
