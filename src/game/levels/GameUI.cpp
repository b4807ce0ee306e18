#include "game/levels/GameUI.h"

#include "engine/core/Node.h"
#include "game/levels/GameController.h"

namespace kegloop {

GameUI* GameUI::Instance = nullptr;

void GameUI::Awake() { Instance = this; }
void GameUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void GameUI::SetUp(const LevelData& levelData) { previousData = levelData; }
void GameUI::Clean() {
    if (GameController::Instance) GameController::Instance->canDrag = true;
}
void GameUI::Show() { Active(); }
void GameUI::Active() { node().SetActive(true); }
void GameUI::Deactive() { node().SetActive(false); }

}  // namespace kegloop
