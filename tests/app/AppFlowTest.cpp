// The app controller on the real main scene, headless with the save in memory: the home
// screen first, the level starts and what they count, next level and its gates (rating,
// coming soon), random levels, the update notice, the back key, and the level
// controller's retry and 0-star finish.
#include <gtest/gtest.h>

#include <set>

#include "GameFixtureComponents.h"
#include "app/Controller.h"
#include "app/GameStart.h"
#include "app/SoundWarmUp.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Label.h"
#include "game/levels/DataLoader.h"
#include "game/levels/GameController.h"
#include "game/levels/LevelMap.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "services/MasterControl.h"
#include "ui/Exit.h"
#include "ui/GameOverPanel.h"
#include "ui/HomeController.h"
#include "ui/MessageController.h"
#include "ui/NotiComingSoon.h"
#include "ui/RatePanel.h"
#include "ui/WinGamePanel.h"

using namespace kegloop;

namespace {

// Each test starts the game itself instead of SetUp doing it, because the start level or the
// options differ from test to test. Until then app and gc are null.
class AppFlow : public ::testing::Test {
protected:
    // Input is static state shared by the tests of the process, so keys left from another test are
    // cleared first. The component types have to be registered before StartGame() loads a scene
    // that names them.
    void SetUp() override {
        test::RegisterAll();
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
    }
    // An empty level leaves the game on the home screen, while "normal:2" starts that level. The
    // return type is void because gtest's ASSERT macros need it in a helper.
    void Boot(const std::string& level = "") {
        ASSERT_TRUE(StartGame(scene, {.level = level, .headless = true, .memoryPrefs = true}));
        app = Controller::Instance;
        gc = GameController::Instance;
        ASSERT_TRUE(app && gc);
        Run(2);
    }
    // The scene member is destroyed after this runs, but the input state and the main prefs are
    // global and would outlive it. Closing the prefs keeps saved levels, ratings and counts out of
    // the next test.
    void TearDown() override {
        engine::Input::Reset();
        engine::Prefs::CloseMain();
    }
    // Game time moves by a fixed 1/60 s a frame whatever the real time, so Run(30) is half a
    // second and Run(150) is 2.5 s. With back set, the key goes down in the first frame and its
    // release is left to the caller.
    void Run(int frames, bool back = false) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            // The event goes in after BeginFrame() and before Frame(), so that it belongs to the
            // frame about to run.
            if (back && i == 0) engine::Input::Apply({engine::InputEvent::Type::KeyDown, {}, engine::Key::Back});
            scene.Frame(1.0 / 60);
        }
    }
    // A whole key press takes two frames, one with the key going down and one with it coming up.
    // Without the release the key would still be held when the next Back() sends its press.
    void Back() {
        Run(1, true);
        engine::Input::BeginFrame();
        engine::Input::Apply({engine::InputEvent::Type::KeyUp, {}, engine::Key::Back});
        scene.Frame(1.0 / 60);
    }
    // The numeric value of the mode is the index into the shared catalogs, so the order of
    // GameMode and the order of the catalogs have to agree.
    static const LevelData& Catalog(GameMode mode, int level) { return DataLoader::Shared()[size_t(mode)].Get(level); }
    /// As if `level` had just been played: the controller's selection without a start.
    void Played(GameMode mode, int level) {
        // NextLevel() goes on from this selection: after Played(Normal, 11) it leads to level 12.
        // The entry comes from the catalog because the entries there carry the link to the level
        // after them.
        gc->selectedLevelData = Catalog(mode, level);
        gc->currentLevel = level;
    }
    // An unset label gives a text that no test expects, so the comparison fails with a readable
    // message instead of a null access.
    static std::string Text(const engine::Ref<engine::Label>& l) { return l ? l->text : "<none>"; }

    engine::Scene scene;
    // Both are borrowed from the singletons that StartGame() sets up, so nothing here deletes
    // them.
    Controller* app = nullptr;
    GameController* gc = nullptr;
};

}  // namespace

TEST_F(AppFlow, OpensOnTheHomeScreenWithTheNextLevelOnItsPlayButton) {
    Boot();
    EXPECT_EQ(app->current, screen::home);
    HomeController* home = app->homeController.Get();
    ASSERT_TRUE(home && home->node().activeInHierarchy());
    EXPECT_EQ(Text(home->currentLevelText), "LEVEL 1");
    EXPECT_FALSE(gc->node().activeSelf());
    // The children of the top bar are told apart by index. Child 1 belongs to the home screen, and
    // child 0 is shown with the win panel, so their order in the scene matters.
    EXPECT_FALSE(app->topUI->GetChild(0)->activeSelf());
    EXPECT_TRUE(app->topUI->GetChild(1)->activeSelf());
    EXPECT_FALSE(app->isTest) << "a player's build grants nothing without a video";
    EXPECT_EQ(PrefInfo1::Instance->GetChapterState(1), 0) << "a fresh install has chapter 1 open";
}

TEST_F(AppFlow, TestModeTurnsTheDeveloperSwitchOn) {
    // Boot() has no test mode option, so the game is started directly. The fixture's app stays
    // null here, which is why the singleton is read instead.
    ASSERT_TRUE(StartGame(scene, {.headless = true, .memoryPrefs = true, .testMode = true}));
    EXPECT_TRUE(Controller::Instance->isTest);
}

TEST_F(AppFlow, PlayButtonStartsTheNextLevelFromHome) {
    Boot();
    // The stored current level is the last one won, not the one to play. With 2 stored the button
    // starts level 3, and with nothing stored it offers level 1.
    PrefInfo1::Instance->SetCurrentLevel(2, GameMode::Normal);
    app->homeController->OnClickPlayNowBtn();
    Run(2);
    EXPECT_EQ(gc->selectedLevelData, LevelData(3, GameMode::Normal));
    EXPECT_EQ(app->prev, screen::home);
    EXPECT_EQ(app->current, screen::game);
    EXPECT_EQ(app->countGame, 1);
    // The number of starts is kept twice, in the controller and in the prefs, and both have to
    // move together.
    EXPECT_EQ(PrefInfo::Get(PrefKey::CountGameToShowAds), 1);
    EXPECT_FALSE(app->homeController->node().activeSelf());
    EXPECT_FALSE(app->topUI->activeSelf()) << "the HUD's top row is the level's";
}

TEST_F(AppFlow, TheNextLevelPlaysWithoutTheResultsTopBar) {
    Boot("normal:1");
    // A third of a second lets the level get going before the test ends it.
    Run(20);
    // Calling the finish directly with 3 stars gives a win without having to play the level.
    gc->OnFinished(gc->levelMap.Get(), 3, false);
    Run(150);  // the win timeline, then the win panel with the top bar over it
    ASSERT_TRUE(app->topUI->activeSelf());
    EXPECT_TRUE(app->topUI->GetChild(0)->activeSelf());
    app->NextLevel();
    Run(2);
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_FALSE(app->topUI->activeSelf());
}

TEST_F(AppFlow, AStartWhoseMapIsMissingCountsNothingAndStaysHome) {
    // The capture has to exist before Boot(), since the messages looked for are written while the
    // game starts.
    engine::Log::Capture log;
    // A missing map does not make StartGame() fail, so Boot() still passes its own checks. The
    // start has to be given up before anything is counted, or a level that was not played would
    // bring the next interstitial closer.
    Boot("normal:199");  // in the catalog, not in the game yet
    EXPECT_EQ(app->countGame, 0);
    EXPECT_EQ(PrefInfo::Get(PrefKey::CountGameToShowAds), 0);
    EXPECT_EQ(log.Count("level_start"), 0);
    EXPECT_EQ(app->current, screen::home);
    EXPECT_FALSE(gc->isInGame);
    EXPECT_TRUE(log.Contains("level 199"));
}

TEST_F(AppFlow, LevelArgumentStartsThatLevelAsThePlayButtonWould) {
    Boot("normal:2");
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_EQ(scene.System<SoundWarmUp>().pending(), 0u) << "a level's start leaves no sound to make during play";
    EXPECT_EQ(app->prev, screen::home);
    EXPECT_EQ(app->countGame, 1);
    // Leaving a level leads back to the screen it was started from, which is why prev is checked
    // before this call.
    app->GameToLevel();
    EXPECT_EQ(app->current, screen::home) << "a level started from home goes back home";
}

TEST_F(AppFlow, ChallengeBeyondItsLastLevelShowsComingSoonAndCountsNothing) {
    Boot();
    // The refusal shows in three places: the return value, the screen name with its panel, and the
    // two start counters, which stay at 0.
    EXPECT_FALSE(app->ActiveGame(LevelData(36, GameMode::Challenge)));
    EXPECT_EQ(app->countGame, 0);
    EXPECT_EQ(PrefInfo::Get(PrefKey::CountGameToShowAds), 0);
    ASSERT_TRUE(app->notiComingSoon);
    EXPECT_TRUE(app->notiComingSoon->node().activeSelf());
    EXPECT_EQ(app->current, screen::endchapter);
}

TEST_F(AppFlow, LastLevelOfAModeLeadsToComingSoon) {
    // Each level is the last one its mode's catalog has, so there is no entry for NextLevel() to
    // go on to.
    struct Case {
        GameMode mode;
        int level;
    } cases[] = {{GameMode::Normal, 200}, {GameMode::Limit, 30}};
    Boot();
    for (auto& c : cases) {
        SCOPED_TRACE(GameModeName(c.mode));
        Played(c.mode, c.level);
        PrefInfo::Set(PrefKey::Rate, 5);  // no rating prompt in the way
        app->NextLevel();
        ASSERT_TRUE(app->notiComingSoon->node().activeSelf());
        EXPECT_EQ(app->notiComingSoon->mode, c.mode);
        std::string text = Text(app->notiComingSoon->messageText);
        // The number in the text is the count of levels that exist, which can be lower than the
        // level just played. It is therefore asked for here instead of being written as 200 or 30.
        int finished = NotiComingSoon::FinishedLevels(c.mode);
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // test of the prefix.
        EXPECT_EQ(text.rfind("You've just finished " + std::to_string(finished) + " levels!", 0), 0u) << text;
        EXPECT_EQ(app->countGame, 0);
        // Both cases share one panel. Left open, it would let the second case pass on what the
        // first one showed.
        app->notiComingSoon->node().SetActive(false);
    }
}

TEST_F(AppFlow, ANextLevelNotMadeYetIsComingSoonWithTheLevelsThatExist) {
    Boot();
    // The catalog goes on to 200 whether or not the maps exist. If 60 levels were made, level 60
    // would count as just played, and its successor 61 would be in the catalog but without a map.
    int made = NotiComingSoon::FinishedLevels(GameMode::Normal);
    // The case needs a gap between the levels made and the 200 in the catalog. Once there is none,
    // the test stops here instead of checking something else.
    ASSERT_LT(made, 200) << "every Normal level exists: nothing to check";
    Played(GameMode::Normal, made);
    PrefInfo::Set(PrefKey::Rate, 5);
    app->NextLevel();
    ASSERT_TRUE(app->notiComingSoon->node().activeSelf());
    EXPECT_NE(Text(app->notiComingSoon->messageText).find(std::to_string(made) + " levels"), std::string::npos);
    Run(30);
    app->notiComingSoon->OnClickMain();  // closes with its clip, then home
    Run(30);
    EXPECT_EQ(app->current, screen::home);
    EXPECT_FALSE(gc->node().activeSelf());
}

TEST_F(AppFlow, RatingPopupComesAfterNormal11OnceAndNeverOnceRated) {
    Boot();
    RatePanel* rate = app->ratePanel.Get();
    ASSERT_NE(rate, nullptr);
    Played(GameMode::Normal, 11);
    // The prompt takes the place of the next level: the screen becomes endchapter and level 12
    // does not start yet.
    app->NextLevel();
    EXPECT_TRUE(rate->node().activeSelf());
    EXPECT_EQ(app->current, screen::endchapter);
    // The panel is hidden by hand and not answered, so no rating is stored. What keeps it closed
    // the second time is then that it was already shown after level 11.
    rate->node().SetActive(false);

    Played(GameMode::Normal, 11);
    app->NextLevel();  // level 11 again: no second prompt
    EXPECT_FALSE(rate->node().activeSelf());
    EXPECT_EQ(gc->selectedLevelData, LevelData(12, GameMode::Normal));

    PrefInfo::Set(PrefKey::Rate, 4);
    // The flag of level 25 is put to false, so the stored rating of 4 is what has to keep the
    // prompt away.
    PrefInfo::Set(PrefKey::RateIn(25), false);
    Played(GameMode::Normal, 25);
    app->NextLevel();
    EXPECT_FALSE(rate->node().activeSelf()) << "a player who rated is never asked again";
}

TEST_F(AppFlow, RatingStoresTheStarsAndOnlyFiveOpenTheStore) {
    Boot();
    RatePanel* rate = app->ratePanel.Get();
    for (int stars : {4, 5}) {
        SCOPED_TRACE(stars);
        // A capture for each pass keeps the lines of one rating out of the check of the other.
        engine::Log::Capture log;
        // The same panel serves both passes, so the stars picked in the first are cleared before
        // it is shown again.
        rate->resetState();
        rate->node().SetActive(true);
        rate->OnClickStar(stars);
        rate->OnClickRate();
        EXPECT_EQ(PrefInfo::Get(PrefKey::Rate), stars);
        EXPECT_FALSE(rate->node().activeSelf());
        // Opening the store is seen through the address in the log, so the test needs no browser.
        EXPECT_EQ(log.Contains("play.google.com"), stars == 5);
    }
}

TEST_F(AppFlow, RandomLevelsComeFrom30To200) {
    Boot();
    std::set<int> seen;
    // A fixed seed makes the 300 draws the same in every run.
    engine::Random::Seed(7);
    for (int i = 0; i < 300; ++i) {
        app->PlayRandom();
        seen.insert(gc->currentLevel);
    }
    EXPECT_GE(*seen.begin(), 30);
    EXPECT_LE(*seen.rbegin(), 200);
    // The range holds 171 levels. An even draw would give about 141 different ones in 300 tries,
    // so more than 100 leaves room and still catches a generator that repeats itself.
    EXPECT_GT(seen.size(), 100u);
}

TEST_F(AppFlow, StarsOfAChapterAndLevelNames) {
    Boot();
    // Levels 12 to 25 reach one past both ends of chapter 2. Its own 12 levels give 12 * 3 = 36
    // stars, and counting either neighbour as well would give 39. Level 12 is the one that gives
    // chapter 1 its 3.
    for (int level = 12; level <= 25; ++level) PrefInfo1::Instance->SetStarOfLevel(level, 3, GameMode::Normal);
    EXPECT_EQ(app->GetStarInChaper(2), 36) << "levels 13 to 24 only";
    EXPECT_EQ(app->GetStarInChaper(1), 3);
    struct Case {
        int level;
        // The names are padded to three digits, so the cases sit on both sides of the steps from 9
        // to 10 and from 99 to 100.
        const char* text;
    } names[] = {{7, "007"}, {9, "009"}, {10, "010"}, {42, "042"}, {99, "099"}, {100, "100"}, {150, "150"}};
    for (auto& c : names) EXPECT_EQ(Controller::convertLv(c.level), c.text);
}

TEST_F(AppFlow, UpdateNoticeOnlyAfterTheLastLevelAndOncePerRun) {
    Boot();
    MessageController* msg = app->restoreSuccess.Get();
    ASSERT_NE(msg, nullptr);
    PrefInfo::Set(PrefKey::Version, "99.0.0");
    app->DelayHomeMenu();
    EXPECT_FALSE(msg->node().activeSelf()) << "level 200 is not won yet";

    PrefInfo1::Instance->SetCurrentLevel(199, GameMode::Normal);
    // State 2 is what a won level has, as the play test checks after winning level 1.
    PrefInfo1::Instance->SaveStateLevel(200, 2);
    app->DelayHomeMenu();
    EXPECT_TRUE(msg->node().activeSelf());
    EXPECT_EQ(Text(msg->titleText), "NEW UPDATE");
    EXPECT_TRUE(msg->closeBtn->activeSelf());
    // Hidden by hand, so that the next check can tell a second notice from the first one still
    // being open.
    msg->node().SetActive(false);
    app->DelayHomeMenu();
    EXPECT_FALSE(msg->node().activeSelf()) << "once per run";

    app->canShowUpdate = false;
    PrefInfo::Set(PrefKey::Version, "not a version");
    app->DelayHomeMenu();
    EXPECT_FALSE(msg->node().activeSelf());
}

TEST_F(AppFlow, BackKeyOnHomeOpensTheQuitDialogAndBackAgainClosesIt) {
    Boot();
    Exit* quit = app->quitPanel.Get();
    ASSERT_NE(quit, nullptr);
    // The screen name changes with the key press itself, but the dialog stays active until its
    // closing clip ends. That is why current is checked straight after Back() and the node only
    // half a second later.
    Back();
    EXPECT_TRUE(quit->node().activeSelf());
    EXPECT_EQ(app->current, screen::quit);
    Run(30);  // past delayBack
    Back();
    EXPECT_EQ(app->current, screen::home);
    Run(30);
    EXPECT_FALSE(quit->node().activeSelf()) << "closed with its clip";
}

TEST_F(AppFlow, BackKeyPressesCloserThanDelayBackActOnce) {
    Boot();
    // The second press comes 7 frames after the first (2 for the first Back(), then 5), which is
    // about 0.12 s and well inside the 0.5 s. Had it counted, the dialog would have closed and
    // current would be home.
    app->delayBack = 0.5f;
    Back();
    EXPECT_EQ(app->current, screen::quit);
    Run(5);
    Back();  // 0.1 s later
    EXPECT_EQ(app->current, screen::quit);
}

TEST_F(AppFlow, BackKeyIsIgnoredWhileAMessageIsOpen) {
    Boot();
    app->restoreSuccess->SetUp("TITLE", "TEXT", nullptr);
    // One frame passes so that the controller can notice the open message and turn canBack off.
    Run(1);
    EXPECT_FALSE(app->canBack);
    float before = app->timeBack;
    Back();
    EXPECT_EQ(app->current, screen::home);
    EXPECT_FALSE(app->quitPanel->node().activeSelf());
    // An ignored press must not restart the delay between presses, or the first press after the
    // message closes could be swallowed too.
    EXPECT_EQ(app->timeBack, before);
    app->restoreSuccess->OnClickOkButton();  // no callback: only closes
    Run(30);
    EXPECT_FALSE(app->restoreSuccess->node().activeSelf());
    EXPECT_TRUE(app->canBack);
}

TEST_F(AppFlow, BackKeyDuringALevelFromHomeGoesHome) {
    Boot();
    app->homeController->OnClickPlayNowBtn();
    Run(30);
    ASSERT_EQ(app->current, screen::game);
    // Back leaves the level for the screen it was started from. The level's node is switched off
    // as well, so the game does not go on behind the home screen.
    Back();
    EXPECT_EQ(app->current, screen::home);
    EXPECT_FALSE(gc->node().activeSelf());
    EXPECT_TRUE(app->homeController->node().activeSelf());
}

TEST_F(AppFlow, BackKeyOnTheWinPanelGoesOnAndOnTheGameOverPanelReplays) {
    Boot("normal:1");
    Run(20);
    gc->OnFinished(gc->levelMap.Get(), 3, false);
    Run(150);
    ASSERT_EQ(app->current, screen::win);
    // The same key does what the open panel would do next: from the win panel it goes on from
    // level 1 to level 2, and from the game-over panel it starts level 2 again.
    Back();
    Run(2);
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_FALSE(app->winGamePanel->node().activeSelf());
    Run(30);
    gc->GameOver();
    // 100 frames are about 1.7 s, enough for the 1.4 s game-over timeline to end and the panel to
    // take the screen.
    Run(100);
    ASSERT_EQ(app->current, screen::gameover);
    // Earlier starts have been counted already, so the replay is checked as one more than the
    // number before it.
    int started = app->countGame;
    Back();
    Run(2);
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_EQ(app->countGame, started + 1) << "the level again";
    EXPECT_FALSE(app->gameOverPanel->node().activeSelf());
}

TEST_F(AppFlow, AConnectivityCheckWithTheWaitingUiShowsThePleaseWaitOverlay) {
    Boot();
    ASSERT_TRUE(app->pleaseWaitPanel && MasterControl::Instance);
    EXPECT_FALSE(app->pleaseWaitPanel->activeSelf());
    MasterControl::Instance->connectivityUrl = "file:///nowhere";  // answers offline, next frame
    // The callback holds this variable by reference, so the answer has to arrive before the test
    // returns. The frames run below see to that.
    bool answered = false;
    MasterControl::Instance->CheckInternet([&](bool) { answered = true; app->ShowPleaseWait(false); }, true);
    // The overlay goes up inside the call itself, so it is checked before a frame runs and the
    // answer can hide it.
    EXPECT_TRUE(app->pleaseWaitPanel->activeSelf());
    Run(3);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(app->pleaseWaitPanel->activeSelf()) << "the caller's answer hides it";
}

TEST_F(AppFlow, RetryOfTheLevelControllerStopsTheOldTimeline) {
    Boot("normal:1");
    Run(20);
    gc->GameOver();  // the game-over timeline runs 1.4 s
    Run(30);
    // Half a second of the 1.4 s timeline has passed here. Left running, it would open the panel
    // 0.9 s into the new attempt, inside the 2 s that are run next.
    gc->Retry();
    Run(120);
    GameOverPanel* over = app->gameOverPanel.Get();
    EXPECT_FALSE(over && over->node().activeSelf()) << "the old attempt's game-over panel came up over the new one";
    EXPECT_FALSE(gc->isWon);
}

TEST_F(AppFlow, AFinishWithoutStarsEndsInTheGameOverPanel) {
    Boot("normal:1");
    Run(20);
    // A finish with 0 stars counts as a loss, although it comes through the same call as a win.
    // The 2 s that follow cover the game-over timeline.
    gc->OnFinished(gc->levelMap.Get(), 0, false);
    Run(120);
    GameOverPanel* over = app->gameOverPanel.Get();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->node().activeSelf());
}
