/*
 * Runs the home screen and starts levels from it. The play button, ActiveLevel, PlayLevel and
 * PlayChallenge each choose a level, put its number in levelMax and pass the catalog entry to
 * StartLevel, which hides the home screen, prepares GameController and lets AppShell start the
 * game. StartLevel reads levelMax, so it must be set first. A finished challenge mode bypasses
 * StartLevel and goes straight to AppShell.
 */
#include "ui/HomeController.h"

#include <algorithm>

#include "ads/WatchAdPanel.h"
#include "app/framework/AppShell.h"
#include "app/framework/TextFormat.h"
#include "audio/SoundManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/Label.h"
#include "game/levels/DataLoader.h"
#include "game/levels/GameController.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "ui/ChallengeButtonManager.h"
#include "ui/Exit.h"
#include "ui/MessageController.h"

namespace kegloop {

HomeController* HomeController::Instance = nullptr;

void HomeController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v("currentLevelText", currentLevelText);
    v("topPanel", topPanel);
    v("midPanel", midPanel);
    v("homeButton", homeButton);
    v("settingButtons", settingButtons);
    v("buyAdIcon", buyAdIcon);
    v("menuObj", menuObj);
    v("levelFormat", levelFormat);
    v("randomText", randomText);
}

const engine::MethodTable* HomeController::Methods() const {
    static const engine::MethodTable table = engine::MethodTable(Component::Methods())
                                                 .Add("OnClickPlayNowBtn", &HomeController::OnClickPlayNowBtn)
                                                 .Add("ActiveLevel", &HomeController::ActiveLevel)
                                                 .Add("OpenChallenge", &HomeController::OpenChallenge)
                                                 .Add("OpenChallengeMenu", &HomeController::OpenChallengeMenu)
                                                 .Add("OnBack", &HomeController::OnBack);
    return &table;
}

void HomeController::Awake() {
    Instance = this;
    // Registered under the interface as well, for code that knows only IHomeScreen; OnDestroy has
    // to clear both pointers.
    IHomeScreen::Instance = this;
}
void HomeController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IHomeScreen::Instance == this) IHomeScreen::Instance = nullptr;
}

void HomeController::OnDisable() {
    if (SoundManager::Instance) SoundManager::Instance->StopSFX();
}

// One past the won levels, capped at the total: of 200 levels, 0 won gives 1, while 199 and 200
// won both give 200. A result equal to the total therefore does not tell whether the last level is
// won, so SetUp and OnPlayNow also look at its state.
int HomeController::NextNormalLevel() {
    int current = PrefInfo1::Instance ? PrefInfo1::Instance->GetCurrentLevel(GameMode::Normal) : 0;
    return std::min(current + 1, kegloop::GetTotalLevel(GameMode::Normal));
}

void HomeController::SetUp() {
    if (AppShell::Instance) AppShell::Instance->current = screen::home;
    levelMax = NextNormalLevel();
    if (buyAdIcon) buyAdIcon->SetActive(!PrefInfo::IsUsingAd());
    if (menuObj) menuObj->SetActive(true);
    bool allWon = levelMax == kegloop::GetTotalLevel(GameMode::Normal) && PrefInfo1::Instance &&
                  PrefInfo1::Instance->GetStateLevel(levelMax) == 2;
    if (currentLevelText)
        currentLevelText->SetText(allWon ? randomText : FormatText(levelFormat, {std::to_string(levelMax)}));
}

void HomeController::Show() {
    node().SetActive(true);
    displayTop();
}

// The home button and the setting buttons exclude each other: the setting buttons show while
// midPanel is active, the home button otherwise. midPanel must be switched before this runs.
void HomeController::displayTop() {
    if (topPanel) topPanel->SetActive(true);
    bool mid = midPanel && midPanel->activeSelf();
    if (homeButton) homeButton->SetActive(!mid);
    for (auto& b : settingButtons)
        if (b) b->SetActive(mid);
}

void HomeController::HideTop() {
    if (topPanel) topPanel->SetActive(false);
}

void HomeController::Hide() {
    // When home is already hidden, menuObj is left as it is.
    if (!node().activeSelf()) return;
    node().SetActive(false);
    if (menuObj) menuObj->SetActive(false);
}

void HomeController::Deactive() { Hide(); }

void HomeController::OnClickPlayNowBtn() {
    if (WatchAdPanel::Check(true, false)) return;  // the gate plays on once it opens
    OnPlayNow();
}

// Works the level out again, as more may have been won since SetUp. Once all are won it draws a
// replay from level 30 up; the + 1 brings the last level into the draw. The drawn number goes into
// levelMax because StartLevel takes it from there.
void HomeController::OnPlayNow() {
    levelMax = NextNormalLevel();
    GameController* gc = GameController::Instance;
    if (levelMax == kegloop::GetTotalLevel(GameMode::Normal) && PrefInfo1::Instance &&
        PrefInfo1::Instance->GetStateLevel(levelMax) == 2) {
        if (gc) gc->isReplaying = true;
        levelMax = engine::Random::Range(30, kegloop::GetTotalLevel(GameMode::Normal) + 1);
    }
    if (AppShell::Instance) AppShell::Instance->prev = screen::home;
    StartLevel(DataLoader::Shared()[size_t(GameMode::Normal)].Get(levelMax), true);
}

void HomeController::ActiveLevel() {
    // Capped like the play button: after the last level there is no level 201 to start.
    levelMax = NextNormalLevel();
    // Unlike the play button, this draws no random replay: with everything won it starts the last
    // level again. The false leaves out the theme and opening sound.
    StartLevel(DataLoader::Shared()[size_t(GameMode::Normal)].Get(levelMax), false);
}

// Takes only the number and the mode from the argument; the level itself comes from the catalog.
void HomeController::PlayLevel(const LevelData& level) {
    levelMax = level.level;
    if (AppShell::Instance) AppShell::Instance->prev = screen::home;
    StartLevel(DataLoader::Shared()[size_t(level.mode)].Get(level.level), true);
}

void HomeController::StartLevel(const LevelData& catalogLevel, bool fromPlayButton) {
    // PlayChallenge passes levelData1 itself, so the argument may be this very field: do not clear
    // or change it before the last use of catalogLevel.
    levelData1 = catalogLevel;
    HideTop();
    Hide();
    levelData = LevelData(levelMax, GameMode::Normal);
    GameController* gc = GameController::Instance;
    if (!gc || !AppShell::Instance) {
        engine::Log::Error("HomeController: no level controller or app controller in the scene");
        return;
    }
    // The level controller needs the number and the map before ActiveGame starts the level.
    gc->currentLevel = levelMax;
    gc->SelectMap(catalogLevel);
    bool started = AppShell::Instance->ActiveGame(levelData1);
    // Comes after Hide, because hiding runs OnDisable, which stops the sound effects, and only for
    // a level that did start.
    if (started && fromPlayButton && SoundManager::Instance) {
        SoundManager::Instance->PlayGameTheme();
        SoundManager::Instance->OpenGame();
    }
}

void HomeController::OpenChallengeMenu() {
    if (!ChallengeButtonManager::Instance) {
        engine::Log::Error("HomeController: no challenge menu in the scene");
        return;
    }
    Hide();
    ChallengeButtonManager::Instance->Show();
}

void HomeController::PlayChallenge(GameMode mode) {
    AppShell* app = AppShell::Instance;
    PrefInfo1* p = PrefInfo1::Instance;
    if (!app || !p) {
        engine::Log::Error("HomeController: no app controller or preferences; no challenge starts");
        return;
    }
    // Test mode skips the lock, and so does a mode without a row in the unlock table. The
    // comparison is the one ModeButton::SetUp uses for its lock mark, so the two must change
    // together.
    if (!app->isTest) {
        const ModeUnlock* lock = FindModeUnlock(mode);
        int threshold = ModeThreshold(mode);
        if (lock && p->GetCurrentLevel(GameMode::Normal) < threshold) {
            if (MessageController* m = app->MessagePopup())
                m->SetUp(lock->title, "FINISH " + std::to_string(threshold) + " LEVELS IN NORMAL MODE\nTO PLAY THIS MODE",
                         true);
            else engine::Log::Error("HomeController: no message popup for the challenge lock");
            return;
        }
    }
    if (ChallengeButtonManager::Instance) ChallengeButtonManager::Instance->Hide();
    // Left uncapped, so a finished mode can be told apart: with all 50 of 50 levels won this is
    // 51, which is above total.
    levelMax = p->GetCurrentLevel(mode) + 1;
    int total = kegloop::GetTotalLevel(mode);
    const Data& list = DataLoader::Shared()[size_t(mode)];
    // Capped, so the lookup stays within the mode's levels even when levelMax is one past the end.
    levelData1 = list.Get(std::min(levelMax, total));
    engine::Log::Info("PLAY CHALLENGE ", GameModeName(mode), " ", levelMax, " ", levelData1.level, " ", total);
    if (levelMax > total) {
        // The mode is finished: the app controller shows the coming-soon notice.
        app->ActiveGame(LevelData(levelMax, mode));
        return;
    }
    if (AppShell::Instance) AppShell::Instance->prev = screen::home;
    StartLevel(levelData1, false);
}

void HomeController::OpenChallenge() {
    if (MessageController* m = AppShell::Instance ? AppShell::Instance->MessagePopup() : nullptr)
        m->SetUp("MESSAGE", "COMING SOON", std::function<void(bool)>());
}

// Back from home opens the quit dialog; with no Exit registered it does nothing.
void HomeController::OnBack() {
    if (Exit::Instance) Exit::Instance->SetUp();
}

}  // namespace kegloop
