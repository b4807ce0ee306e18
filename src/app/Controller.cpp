/*
 * Moves the player between home, menus, levels and result screens, and holds the ad pacing state
 * consulted on the way. Awake publishes the instances and hooks that other code calls through,
 * Start opens home once, and ActiveGame is where a level start is checked, set up and counted. The
 * field current names the screen in front for the back key, and prev decides where leaving a level
 * leads. Interstitials at home and on retry go through InterstitialCheckpoint, which resets the
 * count and the time only after one was shown.
 */
#include "app/Controller.h"

#include <sstream>

#include "ads/WatchAdPanel.h"
#include "app/AppVersion.h"
#include "app/BackKey.h"
#include "app/SoundWarmUp.h"
#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/effects/BackGroundManager.h"
#include "game/levels/DataLoader.h"
#include "game/levels/GameController.h"
#include "game/levels/GameUI.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelMap.h"
#include "persistence/DateTime.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "services/FireBaseManager.h"
#include "services/MasterControl.h"
#include "ui/AdsOffLineController.h"
#include "ui/ChallengeButtonManager.h"
#include "ui/Exit.h"
#include "ui/GameOverPanel.h"
#include "ui/Get3StarController.h"
#include "ui/HomeController.h"
#include "ui/LevelButtonManager.h"
#include "ui/MenuController.h"
#include "ui/MessageController.h"
#include "ui/MessagePanel.h"
#include "ui/NotiBuyChapter.h"
#include "ui/NotiComingSoon.h"
#include "ui/NotiNextChapter.h"
#include "ui/PausePanel.h"
#include "ui/RatePanel.h"
#include "ui/WinGamePanel.h"

namespace kegloop {

using engine::Log;

Controller* Controller::Instance = nullptr;

int Controller::GetTotalLevel(GameMode mode) { return kegloop::GetTotalLevel(mode); }

namespace {

SoundManager* Sound() { return SoundManager::Instance; }

}  // namespace

void Controller::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("gameController", gameController);
    v("homeController", homeController);
    v("gameUI", gameUI);
    v("winGamePanel", winGamePanel);
    v("gameOverPanel", gameOverPanel);
    v("pausePanel", pausePanel);
    v("watchAdPanel", watchAdPanel);
    v("get3StarPanel", get3StarPanel);
    v("topUI", topUI);
    v("coinText", coinText);
    v("quitPanel", quitPanel);
    v("messagePanel", messagePanel);
    v("ratePanel", ratePanel);
    v("notiNextChapter", notiNextChapter);
    v("notiBuyChapter", notiBuyChapter);
    v("notiComingSoon", notiComingSoon);
    v("pleaseWaitPanel", pleaseWaitPanel);
    v("notiNoAdsAvail", notiNoAdsAvail);
    v("restoreSuccess", restoreSuccess);
    v("menuController", menuController);
    v("menuLevelController", menuLevelController);
    v("challengeButtonManager", challengeButtonManager);
    v("adsOffLineController", adsOffLineController);
    v("chapterTotal", chapterTotal);
    v("delayBack", delayBack);
    v("storeLink", storeLink);
    v("packageId", packageId);
    v("updateTitle", updateTitle);
    v("updateMessage", updateMessage);
    v("isTest", isTest);
}

// The table is a function-local static, so it is built on the first call and shared afterwards; it
// extends the base component's entries.
const engine::MethodTable* Controller::Methods() const {
    // Scene controls bound to the app controller.
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("OnClickButtonHome", &Controller::OnClickButtonHome)
                                                 .Add("OnClickChapterBtn", &Controller::OnClickChapterBtn)
                                                 .Add("OnClickPlusCoin", &Controller::OnClickPlusCoin)
                                                 .Add("OnClickPauseButton", &Controller::OnClickPauseButton)
                                                 .Add("On3StarRewarded", &Controller::On3StarRewarded)
                                                 .Add("NextLevel", &Controller::NextLevel)
                                                 .Add("Retry", &Controller::Retry)
                                                 .Add("PlayRandom", &Controller::PlayRandom);
    return &table;
}

void Controller::Awake() {
    // 60 frames per second and the sleep timeout are the platform's (the window asks for 60).
    Instance = this;
    AppShell::Instance = this;
    ILevelFlow::Instance = this;
    // The hook looks up Instance on each call instead of capturing this, so a call after the
    // controller is gone does nothing.
    MasterControl::showWaitingUI = [](bool on) {
        if (Instance) Instance->ShowPleaseWait(on);
    };
    // The pacing lists are parsed before anything can reach the home checkpoint.
    LoadRule();
    // Menus that start hidden wake only when first shown; the screens reach them before.
    if (menuController) MenuController::Instance = menuController.Get();
    if (challengeButtonManager) ChallengeButtonManager::Instance = challengeButtonManager.Get();
    // Returns false when there is no panel to raise, so the caller can tell that nothing was
    // shown.
    MasterAdsController::showOfflinePanel = [] {
        AdsOffLineController* panel = Instance ? Instance->adsOffLineController.Get() : nullptr;
        if (!panel) return false;
        panel->Active();
        return true;
    };
}

void Controller::Start() {
    // The gate sleeps in the scene until first raised: the callers reach it through here.
    if (watchAdPanel && !WatchAdPanel::Instance) WatchAdPanel::Instance = watchAdPanel.Get();
    // Every manager of the scene has woken by now, so the home set-up reaches them all.
    EnsureHome();
}

// Runs once, from Start or from a level started earlier than that. In the second case the flag
// makes Start's call return at once, so home is not opened over the running level.
void Controller::EnsureHome() {
    if (homeOpened_) return;
    homeOpened_ = true;
    // A fresh install has chapter 1 open and the chapters from the first premium one marked.
    if (PrefInfo1::Instance) PrefInfo1::Instance->InitChapterState(PrefInfo::Get(PrefKey::ChapterPremiumStart2));
    else Log::Error("Controller: no PrefInfo1 in the scene; chapter states are not set up");
    // Premium chapters whose wait ran out while the app was closed open now.
    SetUpPremiumChapter();
    DelayHomeMenu();
}

void Controller::OnDestroy() {
    // A menu that never woke is never destroyed as awake: its Instance goes with the scene.
    MenuController::Instance = nullptr;
    ChallengeButtonManager::Instance = nullptr;
    MasterAdsController::showOfflinePanel = nullptr;
    // From here on a pointer is cleared only if it still refers to this controller; one that
    // another controller has taken over is left in place.
    if (Instance == this) Instance = nullptr;
    if (AppShell::Instance == this) {
        AppShell::Instance = nullptr;
        MasterControl::showWaitingUI = nullptr;
    }
    if (ILevelFlow::Instance == this) ILevelFlow::Instance = nullptr;
}

// The reference wired in the scene wins over the static instance. The result is null when neither
// exists, so callers have to test it.
GameController* Controller::Game() const { return gameController ? gameController.Get() : GameController::Instance; }

// ---- Home -----------------------------------------------------------------------------------

void Controller::DelayHomeMenu() {
    if (notiBuyChapter) notiBuyChapter->SetActive(false);
    if (notiNextChapter) notiNextChapter->node().SetActive(false);
    // Bar 1 belongs to home and bar 0 to the menus and notices. It is switched before PrepareHome,
    // because UpdateCoin there writes to the chip of whichever bar is active.
    ShowTopBar(1);
    // Leaving from a paused level arrives here with the time scale at 0, set by
    // OnClickPauseButton; without this line the game would stay frozen at home.
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
    if (gameUI && gameUI->node().activeSelf()) gameUI->Deactive();
    if (GameController* gc = Game(); gc && gc->node().activeSelf()) {
        // Coming home from a level: nothing of it keeps running behind the home screen.
        gc->StopCorou();
        gc->ResetGame();
        if (gc->levelMap) gc->levelMap->HideLevel();
        gc->Deactive();
    }
    if (winGamePanel && winGamePanel->node().activeSelf()) winGamePanel->Deactive();
    if (gameOverPanel && gameOverPanel->node().activeSelf()) gameOverPanel->Deactive();
    if (ratePanel) ratePanel->node().SetActive(false);
    if (MenuController* m = menuController.Get(); m && m->node().activeSelf()) m->Hide();
    if (LevelButtonManager* l = menuLevelController.Get(); l && l->node().activeSelf()) l->Hide();
    if (ChallengeButtonManager* c = challengeButtonManager.Get(); c && c->node().activeInHierarchy()) c->Deactive();
    PrepareHome(false);
    // Checked last, so the notice comes up after home has been set up.
    CheckUpdateNotice();
}

void Controller::PrepareHome(bool) {
    // Random play ends at home; if the flag stayed on, NextLevel would go on drawing random
    // levels.
    if (GameController* gc = Game()) gc->isReplaying = false;
    canBack = true;
    isPausing = false;
    HomeController* home = homeController ? homeController.Get() : HomeController::Instance;
    if (home) {
        home->Clean();
        home->Show();
        home->SetUp();
    } else {
        Log::Error("Controller: no HomeController in the scene; there is no home screen");
        current = screen::home;
    }
    if (BackGroundManager::Instance) BackGroundManager::Instance->Set(1);
    if (GameUI::Instance) GameUI::Instance->previousData = LevelData::None();
    // The interstitial depends both on this key being 1 and on the pacing limits; the result is
    // ignored because home is shown either way.
    InterstitialCheckpoint(PrefKey::AdsInterAllowHome);
    if (SoundManager* s = Sound()) s->PlayMenuTheme();
    UpdateCoin();
}

namespace {

// "1.2.10" -> {1, 2, 10}; empty unless two to four non-negative whole components.
std::vector<long> ParseVersion(const std::string& text) {
    std::vector<long> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '.')) {
        // Nine digits at most keeps std::stol in range even where long has 32 bits. An empty part,
        // as in "1..2", makes the whole text invalid.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return {};
        parts.push_back(std::stol(part));
    }
    // std::getline yields no empty part after a final dot, so "1.2." would otherwise pass as {1,
    // 2}.
    if (!text.empty() && text.back() == '.') return {};
    if (parts.size() < 2 || parts.size() > 4) return {};
    return parts;
}

}  // namespace

void Controller::CheckUpdateNotice() {
    // The level after the current one, capped at the first entry of totalLevelList; without a
    // level store it is 1.
    int level = std::min(PrefInfo1::Instance ? PrefInfo1::Instance->GetCurrentLevel(GameMode::Normal) + 1 : 1,
                         totalLevelList[0]);
    std::vector<long> published = ParseVersion(PrefInfo::Get(PrefKey::Version));
    std::vector<long> own = ParseVersion(AppVersion());
    if (published.empty() || own.empty()) return;
    // Vectors compare element by element and a longer one wins a tie, so without padding 1.2.0
    // would count as newer than 1.2. The parts are numbers, so 1.10 ranks above 1.9.
    published.resize(4, 0);
    own.resize(4, 0);
    // The notice is for players who have reached the last Normal level. Despite its name,
    // canShowUpdate is set once the notice has been shown and then blocks further ones.
    if (!(published > own) || canShowUpdate || level != GetTotalLevel(GameMode::Normal)) return;
    if (!PrefInfo1::Instance || PrefInfo1::Instance->GetStateLevel(level) != 2) return;
    if (!restoreSuccess) {
        Log::Error("Controller: no message popup (restoreSuccess) for the update notice");
        return;
    }
    std::string url = storeLink + packageId;
    // The address is captured by value, because the callback runs after this method's local string
    // is gone.
    restoreSuccess->SetUp(updateTitle, updateMessage, [url](bool ok) {
        if (ok && MasterControl::Instance) MasterControl::Instance->OpenURL(url);
    });
    restoreSuccess->ActiveClose();
    canShowUpdate = true;
}

// ---- Menus ----------------------------------------------------------------------------------

void Controller::PrepareMenu(bool toMenu) {
    isPausing = false;
    MenuController* m = menuController.Get();
    if (!m) {
        Log::Error("Controller: no chapter menu in the scene; home instead");
        DelayHomeMenu();
        return;
    }
    m->Clean();
    m->Show();
    m->SetUp(toMenu);
    ShowTopBar(0);
}

void Controller::OnClickChapterBtn() {
    if (LevelButtonManager* l = menuLevelController.Get(); l && l->node().activeInHierarchy()) l->Hide();
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
    if (HomeController* home = homeController.Get()) home->Hide();
    // An open pause panel means a level is still loaded beneath it, so the level is taken down
    // before the menu appears.
    if (pausePanel && pausePanel->node().activeInHierarchy()) {
        if (GameController* gc = Game()) {
            if (gc->levelMap) gc->levelMap->HideLevel();
            gc->ResetGame();
            gc->StopCorou();
        }
        pausePanel->node().SetActive(false);
    }
    PrepareMenu(false);
    StartCoroutine(OneFrame());
}

// Brings the chapter menu back without the Clean and SetUp of PrepareMenu, so the premium state of
// its buttons is checked again explicitly.
void Controller::LevelToChap() {
    if (LevelButtonManager* l = menuLevelController.Get()) l->Deactive();
    MenuController* m = menuController.Get();
    if (!m) {
        DelayHomeMenu();
        return;
    }
    m->Active();
    if (m->listChapter) m->listChapter->SetActive(true);
    if (m->buttonManager) m->buttonManager->ReCheckPremium();
}

MessageController* Controller::MessagePopup() { return restoreSuccess.Get(); }

// Returns false, with nothing changed on screen, when the offer node or its component is missing.
// The chapter is set before the offer is displayed.
bool Controller::OpenPremiumOffer(int chapter) {
    NotiBuyChapter* offer = notiBuyChapter ? notiBuyChapter->GetComponent<NotiBuyChapter>() : nullptr;
    if (!offer) return false;
    offer->chap = chapter;
    notiBuyChapter->SetActive(true);
    offer->DisplayOutGame();
    return true;
}

void Controller::SetUpPremiumChapter() {
    Log::Info("SET UP PREMIUM CHAPTER ", PrefInfo::Get(PrefKey::ChapterPremiumStart2));
    // Chapters are updated first, because currentPremiumChapter is read from the state this leaves
    // behind.
    LoadChapter();
    currentPremiumChapter = PrefInfo1::Instance ? PrefInfo1::Instance->GetCurrentPremiumChapter() : 0;
}

void Controller::LoadChapter() { premium::LoadChapter(premium::Now()); }

void Controller::OnClickPlusCoin() {
    // The shop comes later: its coin page opens from here once it exists.
    Log::Info("Controller: no shop yet");
    StartCoroutine(OneFrame());
}

engine::Routine Controller::OneFrame() { co_await engine::Wait::NextFrame(); }

// ---- Levels ---------------------------------------------------------------------------------

bool Controller::PrepareGame(const LevelData& levelData) {
    isPausing = false;
    PrefInfo::SetSelectedLevel(levelData.level, GameMode::Normal);
    GameController* gc = Game();
    if (!gc) {
        Log::Error("Controller: no GameController in the scene");
        return false;
    }
    gc->Clean();
    // The total play count is raised only after SetUp succeeds, so a level that cannot load is not
    // counted as played.
    if (!gc->SetUp(levelData)) return false;
    PrefInfo::SetTotalPlayTime(PrefInfo::GetTotalPlayTime() + 1);
    return true;
}

// Starts a level and reports whether it is running. The order matters: refusals come first, then
// the home set-up, then the level itself, and the counters only at the end.
bool Controller::ActiveGame(const LevelData& levelData) {
    // Only modes other than Normal are checked here; for Normal the end of the levels is caught in
    // NextLevel.
    if (levelData.mode != GameMode::Normal && levelData.level > GetTotalLevel(levelData.mode)) {
        ShowTopBar(0);
        if (notiComingSoon) notiComingSoon->SetUp(levelData.mode);
        return false;
    }
    GameController* gc = Game();
    if (!gc) {
        Log::Error("Controller: no GameController in the scene; no level can start");
        return false;
    }
    // This has to come before gc->Show(), since opening home resets and deactivates an active game
    // controller.
    if (!homeOpened_) EnsureHome();  // a level started before the first frame still has a home behind it
    if (auto* warm = scene().FindSystem<SoundWarmUp>()) warm->Finish();  // no sound is made during play
    gc->Show();
    if (gc->ui) gc->ui->Show();
    if (!PrepareGame(levelData)) {
        // Nothing was set up, so nothing is counted: the player goes back where levels start.
        Log::Error("Controller: ", GameModeName(levelData.mode), " level ", levelData.level,
                   " cannot start; back to the menus");
        GameToLevel();
        return false;
    }
    current = screen::game;
    // A level in play has the HUD's own top row: the bar over menus and results would
    // cover its replay and skip buttons.
    if (topUI) topUI->SetActive(false);
    // Each successful start counts towards the next interstitial, retries included because Retry
    // also ends here. The count is written to the preferences as well, and ResetCountGame clears
    // both copies.
    countGame += 1;
    FireBaseManager::LogLevel(levelData.level, levelData.mode);
    PrefInfo::Set(PrefKey::CountGameToShowAds, countGame);
    PrefInfo::SetLastTimePlay(DateTimeNow());
    StartCoroutine(DoWaitActiveGame());
    return true;
}

engine::Routine Controller::DoWaitActiveGame() { co_await engine::Wait::NextFrame(); }

void Controller::PlayRandom() {
    GameController* gc = Game();
    if (!gc) return;
    // The upper end is the smaller of the two totals, so the draw stays within both.
    int top = std::min(GetTotalLevel(GameMode::Normal), totalLevelList[0]);
    int level = engine::Random::Range(30, top + 1);
    // While this flag is on, NextLevel comes back here for another random level instead of
    // following the level order.
    gc->isReplaying = true;
    // With prev at home, GameToLevel returns there and not to the level list.
    prev = screen::home;
    const LevelData& data = DataLoader::Shared()[size_t(GameMode::Normal)].Get(level);
    if (HomeController* home = HomeController::Instance) {
        home->HideTop();
        home->Hide();
        home->levelData = LevelData(level, GameMode::Normal);
    }
    gc->currentLevel = level;
    // The map is selected before ActiveGame sets the level up, the same order as in Retry.
    gc->SelectMap(data);
    ActiveGame(data);
    if (SoundManager* s = Sound()) {
        s->PlayGameTheme();
        s->OpenGame();
    }
}

// Without a generator the answer is false, which NextLevel turns into the coming-soon notice. Init
// is called before Find on every query.
bool Controller::NextLevelExists(const LevelData& level) const {
    LevelGenerator* gen = LevelGenerator::Instance;
    if (!gen) return false;
    gen->Init();
    return gen->Find(level) != nullptr;
}

void Controller::ShowComingSoon(GameMode mode) {
    if (GameController* gc = Game()) gc->ClearLevel();
    if (gameUI) gameUI->Deactive();
    ShowTopBar(0);
    // The back key picks its row from this value, and the coming-soon row is the one that leads
    // home from the notice.
    current = screen::comingsoon;
    if (notiComingSoon) notiComingSoon->SetUp(mode);
    else Log::Error("Controller: no coming-soon notice in the scene");
}

// Decides what follows a level, in this order: another random level during random play, the rating
// popup, the next level if its map exists, and otherwise the coming-soon notice.
void Controller::NextLevel() {
    GameController* gc = Game();
    if (!gc) return;
    if (gc->isReplaying) {
        PlayRandom();
        return;
    }
    // A copy is taken because the calls below work on the controller that holds the original,
    // while the level, mode and next pointer are still needed afterwards.
    const LevelData sel = gc->selectedLevelData;
    if (sel.mode == GameMode::Normal) {
        if (PrefInfo::Get(PrefKey::Rate) == 0) {
            std::vector<int> list;
            // Parsing comes first because IsExistInArray also records the level as asked; a
            // malformed list therefore marks nothing.
            if (ParseIntList(PrefInfo::Get(PrefKey::LevelShowRate), list) && IsExistInArray(gc->currentLevel, list)) {
                gc->ClearLevel();
                if (gameUI) gameUI->Deactive();
                if (ratePanel) {
                    ratePanel->resetState();
                    ratePanel->node().SetActive(true);
                    return;
                }
                // With no popup in the scene the flow carries on to the next level, and the game
                // UI hidden above is activated again there.
                Log::Error("Controller: no rating popup in the scene");
            }
        }
    }
    if (sel.level < GetTotalLevel(sel.mode) && sel.next) {
        if (NextLevelExists(*sel.next)) {
            if (gameUI) gameUI->Active();
            gc->PrePareNextLevel(*sel.next);
            return;
        }
        // Levels come chapter by chapter: one the game has no map for yet is coming soon.
        Log::Info("Controller: ", GameModeName(sel.mode), " level ", sel.next->level,
                  " is not in the game yet; coming soon");
    }
    ShowComingSoon(sel.mode);
}

void Controller::NextLevelAfterSkip() {
    // When the gate is raised, nothing more happens here: the gate calls NextLevel itself once the
    // video has been watched or the wait is over.
    if (!WatchAdPanel::Check(false, true)) NextLevel();
}

// This is more than a lookup: the first hit for a level is stored in the preferences, so each
// level answers true once. With the list 10,20 the value 20 gives true, then false from then on,
// even after a restart.
bool Controller::IsExistInArray(int value, const std::vector<int>& array) {
    for (int v : array) {
        if (v != value) continue;
        if (!PrefInfo::Get(PrefKey::RateIn(value))) {
            PrefInfo::Set(PrefKey::RateIn(value), true);
            return true;
        }
    }
    return false;
}

bool Controller::ParseIntList(const std::string& text, std::vector<int>& out) { return AdPacing::ParseInts(text, out); }

void Controller::Retry() {
    GameController* gc = Game();
    if (!gc) return;
    if (topUI && topUI->activeSelf()) topUI->SetActive(false);
    // The checkpoint comes before ActiveGame, so the attempt about to start is not yet part of the
    // count being tested.
    InterstitialCheckpoint(PrefKey::AdsInterAllowReplay);
    gc->StopCorou();
    // The level is selected and the won flag cleared before ActiveGame sets the same level up
    // again.
    gc->SelectMap(gc->selectedLevelData);
    gc->isWon = false;
    if (gc->selectedLevelData.mode != GameMode::Normal)
        if (SoundManager* s = Sound()) s->OpenGame();
    ActiveGame(gc->selectedLevelData);
}

void Controller::GameToLevel() {
    Log::Info("GO22GOGOG");
    GameController* gc = Game();
    GameMode mode = GameMode::Normal;
    if (gc) {
        gc->StopCorou();
        gc->ResetGame();
        if (gc->levelMap) gc->levelMap->HideLevel();
        // The mode is read before the selection is cleared on the next line, because the choice of
        // destination below depends on it.
        mode = gc->selectedLevelData.mode;
        gc->selectedLevelData = LevelData::None();
    }
    if (topUI) topUI->SetActive(true);
    if (GameUI::Instance) GameUI::Instance->Deactive();
    LevelButtonManager* levels = menuLevelController.Get();
    MenuController* menu = menuController.Get();
    // The level list is restored only for a Normal level entered from the chapter menu, and only
    // if the chapter data and button it is built from are still known. In all other cases the
    // player goes home.
    if (mode == GameMode::Normal && prev == screen::menuchap && levels && menu && menu->buttonManager &&
        menu->buttonManager->data && levels->currentChapterButton) {
        current = screen::menulevel;
        ShowTopBar(0);
        levels->SetUp(*menu->buttonManager->data, *levels->currentChapterButton);
        levels->Active();
        return;
    }
    Log::Info("GO22GOGOG");
    DelayHomeMenu();
    current = screen::home;
}

// Stops game time as well as sound. Going home or to the chapter menu from here sets the time
// scale back to 1.
void Controller::OnClickPauseButton() {
    isPausing = true;
    engine::Time::SetTimeScale(0);
    if (SoundManager* s = Sound()) s->PauseSound();
    if (pausePanel) pausePanel->Active();
    else Log::Error("Controller: no pause panel in the scene");
}

void Controller::On3StarRewarded() {
    Get3StarController* offer = get3StarPanel ? get3StarPanel.Get() : Get3StarController::Instance;
    if (offer) {
        offer->isCountDown = false;
        offer->success = true;
    }
    // The stars are raised even when no offer panel exists. When one does, its countdown is
    // switched off and success is recorded before it is closed.
    if (GameController* gc = Game()) gc->star = 3;
    if (offer) offer->Deactive();
}

// ---- Queries --------------------------------------------------------------------------------

int Controller::GetStarInChaper(int chapter) {
    int sum = 0;
    // Chapters count from 1 and hold twelve levels each: chapter 2 covers levels 13 to 24. Without
    // a level store the sum is 0.
    for (int level = 12 * chapter - 11; level <= 12 * chapter; ++level) {
        Log::Info("Level", level);
        if (PrefInfo1::Instance) sum += PrefInfo1::Instance->GetStar(level, GameMode::Normal);
    }
    return sum;
}

// Pads to three digits: 7 becomes 007, 42 becomes 042, and 120 stays as it is.
std::string Controller::convertLv(int level) {
    std::string s = std::to_string(level);
    if (level < 10) return "00" + s;
    if (level < 100) return "0" + s;
    return s;
}

// ---- Pacing, bars and overlays --------------------------------------------------------------

void Controller::LoadRule() { AdPacing::Load(); }

void Controller::ResetCountGame() {
    countGame = 0;
    PrefInfo::Set(PrefKey::CountGameToShowAds, 0);
}

// Also refreshes isIAP from the preferences. Without a level store the progress counts as 0, which
// the default lists place below the first tier, so nothing is shown.
bool Controller::isAllowShowInter() {
    if (!PrefInfo::IsUsingAd()) return false;
    int c = PrefInfo1::Instance ? PrefInfo1::Instance->GetCurrentLevel(GameMode::Normal) : 0;
    isIAP = PrefInfo::Get(PrefKey::UserIAP);
    DateTime last = PrefInfo::Get(PrefKey::TimeToShowAds);
    // Measured by the stored date and the clock, so time spent with the app closed counts towards
    // the wait.
    double elapsed = std::chrono::duration<double>(DateTimeNow() - last).count();
    return Allow(c, elapsed, countGame, isIAP, isReward);
}

bool Controller::InterstitialCheckpoint(const IntPref& key) {
    if (PrefInfo::Get(key) != 1 || !isAllowShowInter()) return false;
    // Nothing shown (none ready, or the ad controller holds off after a reward): the player
    // still owes an interstitial, so the count and the time run on.
    if (!MasterControl::Instance || !MasterControl::Instance->ShowInterstitialAd()) return false;
    ResetCountGame();
    PrefInfo::Set(PrefKey::TimeToShowAds, DateTimeNow());
    // The extra seconds after a reward last until one interstitial has been shown; then the normal
    // wait applies again.
    isReward = false;
    return true;
}

void Controller::ShowTopBar(int index) {
    if (!topUI) return;
    // Only the first two children are treated as bars, and exactly the one at the given index is
    // on; further children are left untouched.
    for (int i = 0; i < 2 && i < topUI->ChildCount(); ++i) topUI->GetChild(i)->SetActive(i == index);
    topUI->SetActive(true);
}

void Controller::ShowPleaseWait(bool on) {
    if (pleaseWaitPanel) pleaseWaitPanel->SetActive(on);
}

// Writes the balance to the fixed label and to the chip of the active bar. The bar should be
// switched before this call, or the chip that becomes visible keeps its old number.
void Controller::UpdateCoin() {
    std::string balance = std::to_string(PrefInfo::GetCoin());
    if (coinText) coinText->SetText(balance);
    if (engine::Label* front = CoinLabel()) front->SetText(balance);
}

// Each top bar has its own coin chip; the one shown is where coins fly to.
engine::Label* Controller::CoinLabel() {
    if (topUI)
        for (size_t i = 0; i < topUI->children().size() && i < 2; ++i) {
            engine::Node& bar = *topUI->children()[i];
            if (!bar.activeSelf()) continue;
            if (engine::Node* coins = bar.FindChild("Coins"))
                if (engine::Node* count = coins->FindChild("Count"))
                    if (auto* label = count->GetComponent<engine::Label>()) return label;
        }
    // Used when no active bar has a Coins/Count label; it may be null, so callers test the result.
    return coinText.Get();
}

void Controller::ShowMessage(const std::string& title, const std::string& message) {
    // An empty function is passed because this message has no answer to handle.
    if (restoreSuccess) restoreSuccess->SetUp(title, message, std::function<void(bool)>{});
    else Log::Error("Controller: no message popup for \"", title, "\"");
}

void Controller::ShowNoAds() {
    if (notiNoAdsAvail) notiNoAdsAvail->SetUp("OOPS", "NO VIDEO IS AVAILABLE NOW\nPLEASE TRY AGAIN LATER", std::function<void(bool)>{});
    else Log::Error("Controller: no message popup for a missing video");
}

// Two delays follow a reward: isReward adds the extra seconds to the pacing rule, and the ad
// controller's own interstitial timer is set if that controller exists.
void Controller::SetRewardUser() {
    isReward = true;
    if (MasterControl::Instance && MasterControl::Instance->adsController)
        MasterControl::Instance->adsController->SetInterstitialTimer(30);
}

void Controller::Update() { BackKey::Check(*this); }

// As in Game, the scene reference comes first and the static instance second; the result is null
// if neither is there.
IResultPanel* Controller::WinPanel() { return winGamePanel ? winGamePanel.Get() : WinGamePanel::Instance; }

IResultPanel* Controller::GameOverScreen() { return gameOverPanel ? gameOverPanel.Get() : GameOverPanel::Instance; }

}  // namespace kegloop
