#include "game/objects/SelectedLevelMap.h"

#include "game/levels/GameController.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"

namespace kegloop {

LevelMap* SelectedLevelMap() {
    // The level controller's generator; without a controller (the home screen's toy, small
    // scenes) the generator that woke last.
    LevelGenerator* generator = GameController::Instance ? GameController::Instance->levelHolder.Get() : nullptr;
    if (!generator) generator = LevelGenerator::Instance;
    return generator ? generator->selectedLevelMap.Get() : nullptr;
}

}  // namespace kegloop
