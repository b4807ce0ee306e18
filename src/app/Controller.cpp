#include "app/Controller.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelMap.h"
#include "persistence/DateTime.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"
#include "ui/GameOverPanel.h"
#include "ui/WinGamePanel.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

using engine::Log;

Controller* Controller::Instance = nullptr;

int Controller::GetTotalLevel(GameMode mode) { return kegloop::GetTotalLevel(mode); }

void Controller::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("gameController", gameController);
    v("gameUI", gameUI);
    v("winGamePanel", winGamePanel);
    v("gameOverPanel", gameOverPanel);
    v("topUI", topUI);
    v("isTest", isTest);
}

void Controller::Awake() {
    Instance = this;
    LoadRule();
}

void Controller::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool Controller::ActiveGame(const LevelData& levelData) {
    if (levelData.level < 1 || levelData.level > GetTotalLevel(levelData.mode)) {
        Log::Error("Controller: ", GameModeName(levelData.mode), " has no level ", levelData.level);
        return false;
    }
    countGame += 1;
    FireBaseManager::LogLevel(levelData.level, levelData.mode);
    PrefInfo::Set(PrefKey::CountGameToShowAds, countGame);
    GameController* gc = gameController ? gameController.Get() : GameController::Instance;
    if (!gc) {
        Log::Error("Controller: no GameController in the scene");
        return false;
    }
    gc->Show();
    if (gc->ui) gc->ui->Show();
    return PrepareGame(levelData);
}

bool Controller::PrepareGame(const LevelData& levelData) {
    GameController* gc = gameController ? gameController.Get() : GameController::Instance;
    if (!gc) {
        Log::Error("Controller: no GameController in the scene");
        return false;
    }
    gc->Clean();
    return gc->SetUp(levelData);
}

void Controller::NextLevel() {
    GameController* gc = gameController ? gameController.Get() : GameController::Instance;
    if (!gc) return;
    const LevelData* next = gc->selectedLevelData.next;
    if (!next) {
        Log::Info("Controller: ", GameModeName(gc->selectedLevelData.mode), " level ", gc->selectedLevelData.level,
                  " is the last one; more levels are coming soon");
        gc->ClearLevel();
        GameToLevel();
        return;
    }
    gc->PrePareNextLevel(*next);
}

void Controller::Retry() {
    GameController* gc = gameController ? gameController.Get() : GameController::Instance;
    if (!gc) return;
    gc->StopCorou();
    InterstitialCheckpoint(PrefKey::AdsInterAllowReplay);
    ActiveGame(gc->selectedLevelData);
}

void Controller::GameToLevel() {
    GameController* gc = gameController ? gameController.Get() : GameController::Instance;
    if (gc) {
        gc->StopCorou();
        gc->ResetGame();
        if (gc->levelMap) gc->levelMap->HideLevel();
        if (gc->ui) gc->ui->Deactive();
        gc->Deactive();
    }
    engine::Time::SetTimeScale(1);
    ShowTopBar(0);
    Log::Info("Controller: level menu");
}

void Controller::PrepareMenu(bool) { GameToLevel(); }

void Controller::LoadRule() {}

bool Controller::InterstitialCheckpoint(const IntPref& key) {
    if (!isAllowShowInter() || PrefInfo::Get(key) != 1) return false;
    if (MasterControl::Instance) MasterControl::Instance->ShowInterstitialAd();
    ResetCountGame();
    PrefInfo::Set(PrefKey::TimeToShowAds, DateTimeNow());
    isReward = false;
    return true;
}

void Controller::ShowTopBar(int index) {
    if (!topUI) return;
    for (int i = 0; i < 2 && i < topUI->ChildCount(); ++i) topUI->GetChild(i)->SetActive(i == index);
    topUI->SetActive(true);
}

void Controller::SetRewardUser() {
    isReward = true;
    if (MasterControl::Instance && MasterControl::Instance->adsController)
        MasterControl::Instance->adsController->SetInterstitialTimer(30);
}

}  // namespace kegloop
