#include "game/effects/BackGroundManager.h"

namespace kegloop {

BackGroundManager* BackGroundManager::Instance = nullptr;

void BackGroundManager::Awake() { Instance = this; }
void BackGroundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void BackGroundManager::Set(int level) { currentLevel = level; }

}  // namespace kegloop
