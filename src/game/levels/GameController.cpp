/*
 * Carries one attempt from set-up to its result panel. SetUp resets the flags, has the generator
 * prepare the level and then switches on the HUD and the slicing; OnFinished or GameOver takes the
 * outcome and starts a coroutine that ends at a panel obtained through ILevelFlow. Those two share
 * isWon as a latch: it means that an outcome is taken, is set for losses too, and stays set until
 * the next SetUp. isWaiting, raised by the HUD's skip, holds the countdowns in PausableWait. Retry
 * and the move to another level go through ILevelFlow rather than straight to SetUp.
 */
#include "game/levels/GameController.h"

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "game/effects/BackGroundManager.h"
#include "game/effects/EffectManager.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"
#include "game/levels/LevelScreens.h"
#include "game/levels/SliceController.h"
#include "persistence/PrefInfo1.h"
#include "persistence/PrefInfo.h"

namespace kegloop {

using engine::Log;

GameController* GameController::Instance = nullptr;

void GameController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("levelHolder", levelHolder);
    v("ui", ui);
    v("sliceController", sliceController);
}

const engine::MethodTable* GameController::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("Retry", &GameController::Retry)
                                                 .Add("ToLevelMenu", &GameController::ToLevelMenu)
                                                 .Add("OnBack", &GameController::OnBackPressed);
    return &table;
}

void GameController::Awake() {
    Instance = this;
    SetSelectedLevelMapLookup(&LevelGenerator::SelectedMap);
    cam = engine::Camera::main();
    // SetUp moves the camera's parent back to its local origin, not the camera, so an offset of
    // the camera within that parent survives.
    if (cam) camTransform = cam->node().parent();
    node().SetActive(false);  // the game screen starts hidden
}

void GameController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// False can come after the flags, currentLevel and selectedLevelData already describe the new
// level; attempts, setUpFrame and the observer are untouched in that case.
bool GameController::SetUp(const LevelData& levelData) {
    Log::Info("Level: ", levelData.level);
    currentLevel = levelData.level;
    if (camTransform) camTransform->SetLocalPosition({0, 0, 0});
    if (BackGroundManager::Instance) BackGroundManager::Instance->Set(currentLevel);
    isWaiting = false;
    isWon = false;
    canDrag = true;
    selectedLevelData = levelData;
    if (!levelHolder) levelHolder = LevelGenerator::Instance;
    if (!levelHolder) {
        Log::Error("GameController: no LevelGenerator in the scene");
        return false;
    }
    if (!levelHolder->SetUp(this, levelData)) return false;
    // Must be taken before ui->SetUp: the HUD reads the subtitle and the pin and ball counts
    // through this controller's levelMap.
    levelMap = levelHolder->selectedLevelMap;
    ++attempts;
    setUpFrame = engine::Time::frameCount();
    if (ui) ui->SetUp(levelData);
    isInGame = true;
    if (sliceController) sliceController->Active();
    // A volume of 0 is left alone, so a muted player stays muted; any other volume becomes 0.5.
    if (SoundManager* sm = SoundManager::Instance; sm && sm->sound && sm->sound->volume != 0) sm->sound->SetVolume(0.5f);
    // Called last, so the observer finds the map, the HUD and the slicing already set up.
    if (onAttemptSetUp) onAttemptSetUp(*this);
    return true;
}

void GameController::Clean() {
    if (levelHolder) levelHolder->Clean();
    if (ui) ui->Clean();
}

// The first report wins. A loss leaves isWon to GameOver, which would return at once if the flag
// were set here beforehand.
void GameController::OnFinished(LevelMap*, int totalStar, bool) {
    if (isWon) return;
    if (sliceController) sliceController->Deactive();
    if (totalStar == 0) {
        // A finish without stars is a loss: GameOver takes the outcome (and sets isWon).
        GameOver();
        return;
    }
    isWon = true;
    star = totalStar;
    isClicked = isInGame = canDrag = isButtonDown = false;
    StartCoroutine(WinTimeline());
}

// Subtracts each frame's time after the frame has passed, so the wait ends on the first frame that
// reaches zero: 0.8 s at 0.25 s a frame goes 0.55, 0.3, 0.05, -0.2 and takes four frames. A frame
// that finds isWaiting set subtracts nothing. Zero or negative seconds return without waiting.
engine::Routine GameController::PausableWait(float seconds) {
    while (seconds > 0) {
        co_await engine::Wait::NextFrame();
        if (!isWaiting) seconds -= engine::Time::deltaTime();
    }
}

// isWaiting can hold the first 0.8 s; the 0.4 s before the fireworks and the 0.8 s after them are
// plain waits. Without a hold the panel comes about 2 s after the win.
engine::Routine GameController::WinTimeline() {
    co_await PausableWait(0.8f);
    isWaiting = false;
    co_await engine::Wait::Seconds(0.4f);
    if (EffectManager::Instance) EffectManager::Instance->FireWork();
    if (SoundManager::Instance) {
        SoundManager::Instance->PlayFireWork();
        SoundManager::Instance->WinGame();
    }
    co_await engine::Wait::Seconds(0.8f);
    DisplayWinGame();
}

void GameController::DisplayWinGame() {
    PrefInfo1* prefs1 = PrefInfo1::Instance;
    if (!prefs1) Log::Error("GameController: no PrefInfo1 in the scene; the win is not recorded");
    // State 2 marks a level won; a skip stores 1 through GameUI::RecordSkip.
    if (prefs1) prefs1->SaveStateLevel(currentLevel, 2);
    PrefInfo::Set(PrefKey::PinProgress, PrefInfo::Get(PrefKey::PinProgress) + 0.1f);
    if (prefs1 && prefs1->GetStar(currentLevel, GameMode::Normal) == 0) {
        prefs1->IncreaseLevelFinished(selectedLevelData.mode);
        int pins = levelHolder && levelHolder->selectedLevelMap ? levelHolder->selectedLevelMap->requirePin : 0;
        PrefInfo::Set(PrefKey::KnockedPin, PrefInfo::Get(PrefKey::KnockedPin) + pins);
    }
    if (ILevelFlow::Instance) ILevelFlow::Instance->InterstitialCheckpoint(PrefKey::AdsInterAllowWingame);
    if (prefs1) prefs1->SetCurrentLevel(currentLevel, selectedLevelData.mode);

    // The win's records are written by now, so a scene without a win panel loses the panel but not
    // the progress.
    ILevelFlow* app = ILevelFlow::Instance;
    IResultPanel* win = app ? app->WinPanel() : nullptr;
    if (win) win->PanelNode().SetActive(true);
    if (app) app->ShowTopBar(0);
    if (!win) {
        Log::Error("GameController: no WinGamePanel in the scene");
        return;
    }
    win->Active();
}

// Reached from OnFinished or called directly. Setting the latch before the coroutine starts keeps
// a second call, or a late win report, from starting another timeline.
void GameController::GameOver() {
    if (isWon) return;
    isWon = true;
    StartCoroutine(GameOverTimeline());
}

engine::Routine GameController::GameOverTimeline() {
    co_await PausableWait(1.4f);
    if (ILevelFlow::Instance) ILevelFlow::Instance->InterstitialCheckpoint(PrefKey::AdsInterAllowGameover);
    isInGame = false;
    ILevelFlow* app = ILevelFlow::Instance;
    IResultPanel* over = app ? app->GameOverScreen() : nullptr;
    if (!over) {
        Log::Error("GameController: no GameOverPanel in the scene");
        co_return;
    }
    over->PanelNode().SetActive(true);
    over->Active();
}

// The map is looked up before the level is started, so a level without one leads back to the level
// menu instead of into an empty game screen.
void GameController::PrePareNextLevel(const LevelData& levelData) {
    isInGame = false;
    currentLevel = levelData.level;
    if (IHomeScreen::Instance) IHomeScreen::Instance->HideTop();
    if (!SelectMap(levelData)) {
        Log::Error("GameController: cannot switch to ", GameModeName(levelData.mode), " level ", levelData.level,
                   ": the scene has no level map for it; back to the level menu");
        if (ILevelFlow::Instance) ILevelFlow::Instance->GameToLevel();
        return;
    }
    // A start that fails takes the player back by itself.
    if (ILevelFlow::Instance) ILevelFlow::Instance->ActiveGame(levelData);
    else Log::Error("GameController: no Controller to start the level");
}

// canPress and isClicked change even when this returns false, but levelMap then keeps the map it
// had.
bool GameController::SelectMap(const LevelData& levelData) {
    canPress = true;
    isClicked = false;
    if (!levelHolder) levelHolder = LevelGenerator::Instance;
    if (!levelHolder) return false;
    levelHolder->Init();
    size_t m = size_t(levelData.mode);
    // The list is switched to the mode's own holder before Find runs. A mode beyond the end of
    // mapholder leaves listLevel as it was.
    if (m < levelHolder->mapholder.size()) levelHolder->listLevel = levelHolder->mapholder[m];
    LevelMap* map = levelHolder->Find(levelData);
    if (!map) return false;
    map->node().SetActive(true);
    levelMap = map;
    return true;
}

// Hides the map but keeps levelMap pointing at it.
void GameController::ClearLevel() {
    isInGame = false;
    if (ILevelFlow::Instance) ILevelFlow::Instance->ShowTopBar(0);
    if (levelMap) levelMap->HideLevel();
}

// Clears the input and in-game flags; isWon and isWaiting keep their values, so the outcome latch
// still holds.
void GameController::ResetGame() { isClicked = isInGame = canDrag = isButtonDown = false; }

void GameController::Show() {
    Active();
    // With a parent switched off the node stays inactive even after Active, so no coroutine is
    // started and canBack keeps its value.
    if (node().activeInHierarchy()) StartCoroutine(DelayBack());
}

// OnBackPressed ignores presses while canBack is off, which covers the first 0.1 s after Show.
engine::Routine GameController::DelayBack() {
    canBack = false;
    co_await engine::Wait::Seconds(0.1f);
    canBack = true;
}

void GameController::Active() {
    if (!node().activeInHierarchy()) node().SetActive(true);
}

void GameController::Deactive() {
    canDrag = false;
    if (sliceController) sliceController->Deactive();
    node().SetActive(false);
}

void GameController::StopCorou() { StopAllCoroutines(); }

void GameController::Retry() {
    // The old attempt's timelines (a game-over panel on its way) must not outlive it.
    StopCorou();
    isInGame = false;
    StartCoroutine(DelayRetry());
}

// The wait counts real time, so a stopped game clock does not hold up a retry. The level restarted
// is selectedLevelData, as stored by the last SetUp.
engine::Routine GameController::DelayRetry() {
    isInGame = false;
    co_await engine::Wait::SecondsRealtime(0);
    PrepareGame(selectedLevelData);
}

void GameController::ToLevelMenu() {
    if (ILevelFlow::Instance) ILevelFlow::Instance->PrepareMenu(true);
}

void GameController::OnBackPressed() {
    if (!canBack) return;
    isInGame = false;
    if (ui) ui->Deactive();
    // From here on there is no level to retry until SetUp stores one again.
    selectedLevelData = LevelData::None();
    if (IPauseScreen::Instance) IPauseScreen::Instance->MoveToHome();
    if (sliceController) sliceController->Deactive();
}

void GameController::PrepareGame(const LevelData& levelData) {
    if (ILevelFlow::Instance) ILevelFlow::Instance->PrepareGame(levelData);
}

}  // namespace kegloop
