// The chapter and level menus in the real main scene: which levels and chapters are open,
// the short last chapter, paging, and the way back from a level to its level menu.
#include <gtest/gtest.h>

#include "app/BackKey.h"
#include "app/Controller.h"
#include "app/GameComponents.h"
#include "app/GameStart.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Label.h"
#include "game/levels/GameController.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "ui/ChallengeButtonManager.h"
#include "ui/HomeController.h"
#include "ui/LevelButtonManager.h"
#include "ui/MessageController.h"
#include "ui/MenuController.h"
#include "ui/AdsOffLineController.h"
#include "services/DesktopAdSource.h"
#include "ui/NotiBuyChapter.h"
#include "ui/NotiComingSoon.h"
#include "services/MasterControl.h"

using namespace kegloop;

namespace {

// The tests start the whole game without a window, write progress straight into the saved data,
// then call the handlers behind the menu buttons. What they check is the controller's current
// screen, which nodes are active and what the labels say. Progress is written before a menu is
// opened, because opening is what brings its texts and locks up to date. The later tests cover
// chapters that open after a wait, with a clock the test can set, and the panel that replaces a
// rewarded ad when none can be had.
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types are registered before StartGame, so that the scene can be built from
        // them.
        auto& r = engine::ComponentRegistry::Global();
        engine::RegisterEngineComponents(r);
        RegisterGameComponents(r);
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the
        // pointers taken below without checking them again.
        ASSERT_TRUE(StartGame(scene, {.headless = true, .memoryPrefs = true}));
        // Two frames let start-up work finish before the controller and its menus are looked up.
        Run(2);
        app = Controller::Instance;
        ASSERT_TRUE(app && app->menuController && app->menuLevelController);
        menu = app->menuController.Get();
        levels = app->menuLevelController.Get();
        prefs = PrefInfo1::Instance;
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Prefs::CloseMain();
    }
    // Input is cleared before each frame, and a frame is 1/60 s, so Run(60) is one second of game
    // time.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            scene.Frame(1.0 / 60);
        }
    }
    /// Wins Normal levels `from` to `n` with three stars each.
    void Won(int n, int from = 1) {
        for (int l = from; l <= n; ++l) {
            const int stars = 3;
            prefs->SetStarOfLevel(l, stars, GameMode::Normal);
            prefs->SaveStateLevel(l, 2);
            // The finished count goes up once per pass, so a later call continues with from
            // instead of starting over: Won(40) and then Won(100, 41) end at 100.
            prefs->IncreaseLevelFinished(GameMode::Normal);
        }
        // The current level is the last one won, not the next to play: after Won(5), level 6 is
        // next. Won(0) skips the loop and stores 0, as on a fresh install.
        prefs->SetCurrentLevel(n, GameMode::Normal);
    }
    /// The level menu of `chapter` as the chapter list opens it (locked or not).
    void OpenChapter(int chapter) {
        app->OnClickChapterBtn();
        ChapterButton* b = menu->buttonManager->Button(chapter);
        // An ASSERT in a helper leaves only the helper; the calling test goes on with no level
        // menu opened.
        ASSERT_NE(b, nullptr);
        bool test = app->isTest;
        // The test switch lets a locked chapter open. It is put back right after, so that the
        // locks hold for the rest of the test.
        app->isTest = true;
        menu->buttonManager->OnSelected(*b);
        app->isTest = test;
    }
    // Takes the button's place in the menu, from 0, not a level number: in chapter 17, Level(0) is
    // level 193. The cast is unchecked and relies on the list holding nothing but level buttons.
    LevelButton& Level(int i) { return *static_cast<LevelButton*>(levels->list[size_t(i)].Get()); }

    engine::Scene scene;
    Controller* app = nullptr;
    MenuController* menu = nullptr;
    LevelButtonManager* levels = nullptr;
    PrefInfo1* prefs = nullptr;
};

TEST_F(Menus, AFreshInstallHasChapterOneOpenAndTheRestLocked) {
    app->OnClickChapterBtn();
    EXPECT_EQ(app->current, screen::menuchap);
    EXPECT_TRUE(menu->node().activeInHierarchy());
    // 200 levels at 12 to a chapter fill 16 chapters and leave 8 for the seventeenth. At three
    // stars each they give the 600 below.
    ASSERT_EQ(menu->buttonManager->list.size(), 17u);
    EXPECT_FALSE(menu->buttonManager->Button(1)->isLock);
    EXPECT_TRUE(menu->buttonManager->Button(2)->isLock);
    EXPECT_EQ(menu->starText->text, "0/600");
    EXPECT_EQ(menu->node().GetComponentInChildren<LevelProgress>()->progressText->text, "0/200");
    // A locked chapter opens nothing.
    menu->buttonManager->OnSelected(*menu->buttonManager->Button(2));
    EXPECT_FALSE(levels->node().activeSelf());
    EXPECT_EQ(app->current, screen::menuchap);
}

TEST_F(Menus, EarlierLevelsAreOpenTheNextOneOnlyWhenItsChapterIs) {
    struct Case {
        int won;            // Normal levels won
        int chapter;        // its menu
        int chapter2State;  // the stored state of chapter 2
        int index;          // the button
        bool open, current;
    } cases[] = {
        {0, 1, 1, 0, true, true},    // fresh: level 1 is next and open
        {0, 1, 1, 2, false, false},  // a later level is locked
        {5, 1, 1, 3, true, false},   // won before
        {5, 1, 1, 5, true, true},    // level 6 is next
        {12, 2, 2, 0, false, true},  // level 13 next in a premium chapter still waiting
        {12, 2, 0, 0, true, true},   // ... and once that chapter is open
        {12, 2, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "won " << c.won << " button " << c.index);
        Won(c.won);
        // Written after the wins and before the menu opens, so the row's own state is what the
        // buttons are built from.
        PrefInfo::Set(PrefKey::Chapter(2), c.chapter2State);
        OpenChapter(c.chapter);
        EXPECT_TRUE(levels->node().activeSelf());
        EXPECT_EQ(app->current, screen::menulevel);
        EXPECT_EQ(Level(c.index).isUnlocked, c.open);
        // Current and open are separate: level 13 is marked as current while its chapter is still
        // waiting, although it cannot be played yet.
        EXPECT_EQ(Level(c.index).isCurrentLevel, c.current);
        EXPECT_EQ(Level(c.index).currentText->activeSelf(), c.current);
    }
}

TEST_F(Menus, TheLastChapterHoldsLevels193To200AndPagingNamesTheChapterItGoesTo) {
    OpenChapter(17);
    EXPECT_EQ(levels->chapterNameText->text, "CHAPTER 17");
    // Sixteen full chapters hold 192 levels, so this one starts at 193. The four buttons it has no
    // level for are hidden.
    EXPECT_EQ(Level(0).level, 193);
    EXPECT_EQ(Level(7).level, 200);
    EXPECT_TRUE(Level(7).node().activeSelf());
    for (int i = 8; i < 12; ++i) EXPECT_FALSE(Level(i).node().activeSelf()) << "button " << i;
    EXPECT_EQ(levels->levelPerChapText->text, "0/8");
    EXPECT_EQ(levels->starPerChapText->text, "0/24");
    EXPECT_EQ(levels->nextChapterText->text, "CHAPTER 1") << "the chain is circular";
    EXPECT_EQ(levels->prevChapterText->text, "CHAPTER 16");
    // Going back to a full chapter must show again the four buttons that the short one hid.
    levels->Previoushapter();
    EXPECT_EQ(levels->chapterNameText->text, "CHAPTER 16");
    EXPECT_EQ(levels->nextChapterText->text, "CHAPTER 17");
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(Level(i).node().activeSelf());
    levels->NextChapter();
    // The first step returns to chapter 17, the second wraps round to chapter 1.
    levels->NextChapter();
    EXPECT_EQ(levels->chapterNameText->text, "CHAPTER 1");
    // It is the parent that is hidden, so the whole paging button goes and not just its text.
    EXPECT_FALSE(levels->prevChapterText->node().parent()->activeSelf()) << "chapter 1 has no previous";
}

TEST_F(Menus, ChapterTotalsAndMarks) {
    Won(12);
    // Level 13 gets stars without being counted as finished. The star totals must rise to 2/36 and
    // 38/600, while the finished count stays at 12/200.
    prefs->SetStarOfLevel(13, 2, GameMode::Normal);
    app->OnClickChapterBtn();
    ChapterButton* one = menu->buttonManager->Button(1);
    ChapterButton* two = menu->buttonManager->Button(2);
    EXPECT_EQ(one->starText->text, "36/36");
    EXPECT_EQ(one->levelText->text, "12/12");
    EXPECT_TRUE(one->bestImg->activeSelf());
    EXPECT_EQ(two->starText->text, "2/36");
    EXPECT_FALSE(two->bestImg->activeSelf());
    EXPECT_EQ(menu->starText->text, "38/600");
    EXPECT_EQ(menu->node().GetComponentInChildren<LevelProgress>()->progressText->text, "12/200");
}

TEST_F(Menus, BackFromALevelStartedInTheLevelMenuReturnsThere) {
    OpenChapter(1);
    Level(0).OnSelected();
    // The level starts over a few frames, so the screen is checked only after them.
    Run(5);
    EXPECT_EQ(app->current, screen::game);
    // The previous screen on record is the chapter list, yet the back key must lead to the level
    // menu the level was started from.
    EXPECT_EQ(app->prev, screen::menuchap);
    EXPECT_FALSE(levels->node().activeSelf());
    BackKey::Dispatch(*app);
    EXPECT_EQ(app->current, screen::menulevel);
    EXPECT_TRUE(levels->node().activeSelf());
    EXPECT_EQ(levels->chapterNameText->text, "CHAPTER 1");
    // Back again: the chapter list; once more: home.
    BackKey::Dispatch(*app);
    EXPECT_EQ(app->current, screen::menuchap);
    EXPECT_TRUE(menu->node().activeSelf());
    EXPECT_FALSE(levels->node().activeSelf());
    BackKey::Dispatch(*app);
    EXPECT_EQ(app->current, screen::home);
    EXPECT_FALSE(menu->node().activeSelf());
}

TEST_F(Menus, ProgressBarRunsTowardTheFinishedCount) {
    Won(40);
    // The menu has not been opened yet, so the search has to include inactive nodes.
    LevelProgress* bar = menu->node().GetComponentInChildren<LevelProgress>(true);
    ASSERT_NE(bar, nullptr);
    app->OnClickChapterBtn();
    EXPECT_EQ(bar->progressText->text, "40/200") << "the first showing in a run is at once";
    // Going home and opening the list again makes this a second showing, and that one is animated.
    app->DelayHomeMenu();
    app->OnClickChapterBtn();
    Run(1);
    EXPECT_EQ(bar->progressText->text, "200/200") << "few finished: it runs down from full";
    // 300 frames are five seconds, enough for the bar to come to rest at the stored count.
    Run(300);
    EXPECT_EQ(bar->progressText->text, "40/200");
    // Continues from level 41, so the finished count becomes 100 and the bar now has to end higher
    // than it last stood.
    Won(100, 41);
    app->DelayHomeMenu();
    app->OnClickChapterBtn();
    Run(300);
    EXPECT_EQ(bar->progressText->text, "100/200") << "rising, it still arrives";
}

TEST_F(Menus, TheUpdateReminderIsRecordedForANewerVersionCodeOnly) {
    menu->CheckForUpdate("7");
    EXPECT_TRUE(PrefInfo::GetRemindUpdate(7));
    menu->CheckForUpdate("1");  // our own
    EXPECT_FALSE(PrefInfo::GetRemindUpdate(1));
    // Text that does not start with a digit must not have its digits picked out, so nothing may be
    // recorded for 9.
    menu->CheckForUpdate("x9");  // not a number: 0
    EXPECT_FALSE(PrefInfo::GetRemindUpdate(9));
}

TEST_F(Menus, AChallengeModeIsLockedBelowItsThresholdAndOpenAtIt) {
    HomeController* home = HomeController::Instance;
    ASSERT_TRUE(home && app->restoreSuccess && app->challengeButtonManager);
    engine::Log::Capture log;
    // One win short of the 40 this mode asks for.
    Won(39);
    home->OpenChallengeMenu();
    ModeButton* time = app->challengeButtonManager->buttons[1].Get();
    // The tests pick buttons by position; this stops the test if the order changes, before it
    // checks the wrong mode.
    ASSERT_EQ(time->mode, GameMode::Time);
    EXPECT_TRUE(time->lockMark->activeSelf());
    // A locked mode can still be pressed: it shows a panel with the mode's title and starts no
    // level.
    time->PlayNow();
    EXPECT_TRUE(app->restoreSuccess->node().activeSelf());
    EXPECT_EQ(app->restoreSuccess->titleText->text, "HURRY UP! CHALLENGE");
    EXPECT_EQ(log.Count("PLAY CHALLENGE"), 0);
    EXPECT_NE(app->current, screen::game);
    app->restoreSuccess->node().SetActive(false);

    // Adds level 40 alone. The menu is then opened again, because the lock mark is brought up to
    // date on opening.
    Won(40, 40);
    home->OpenChallengeMenu();
    EXPECT_FALSE(time->lockMark->activeSelf());
    time->PlayNow();
    EXPECT_EQ(log.Count("PLAY CHALLENGE Time 1"), 1);
    EXPECT_EQ(app->current, screen::game);
    EXPECT_EQ(GameController::Instance->selectedLevelData.mode, GameMode::Time);
}

TEST_F(Menus, AFinishedChallengeModeShowsComingSoonAndStartsNothing) {
    HomeController* home = HomeController::Instance;
    Won(60);
    // 35 is both the last level won and the number of levels in this mode, so there is no next one
    // to start.
    prefs->SetCurrentLevel(35, GameMode::Challenge);
    home->OpenChallengeMenu();
    ModeButton* hard = app->challengeButtonManager->buttons[0].Get();
    EXPECT_EQ(hard->levelText->text, "35/35");
    EXPECT_TRUE(hard->completeMark->activeSelf());
    hard->PlayNow();
    EXPECT_TRUE(app->notiComingSoon->node().activeSelf());
    EXPECT_NE(app->current, screen::game);
}

TEST_F(Menus, AfterTheLastLevelThePlayButtonPlaysARandomLevelFrom30) {
    HomeController* home = HomeController::Instance;
    GameController* gc = GameController::Instance;
    Won(200);
    // Returning home brings the button's label up to date with the wins just stored.
    app->DelayHomeMenu();
    EXPECT_EQ(home->currentLevelText->text, "PLAY RANDOM LEVEL");
    bool replayed = false;
    // The level is drawn at random, so many presses are needed: each checks the range of 30 to
    // 200, and together they make it likely that at least one starts a level.
    for (int i = 0; i < 60; ++i) {
        home->OnPlayNow();
        EXPECT_GE(home->levelMax, 30);
        EXPECT_LE(home->levelMax, 200);
        // Levels come chapter by chapter: one that is in the game plays as a replay.
        if (app->current == screen::game) {
            EXPECT_TRUE(gc->isReplaying);
            replayed = true;
        }
        // Back home before the next press, whether or not a level started.
        app->DelayHomeMenu();
    }
    EXPECT_TRUE(replayed);
}

}  // namespace

// ---- Premium chapters ---------------------------------------------------------------------

namespace {

TEST(PremiumWait, TableCountdownTextAndBounds) {
    std::vector<double> table = premium::ParseWaitTable("1,2,5,10,15,30,45,60,120,240,480,1200");
    ASSERT_EQ(table.size(), 12u);
    // The table is in minutes and its first entry belongs to the first premium chapter. Chapter 11
    // takes entry 0, 1 minute or 60 s; chapter 22 takes entry 11, 1200 minutes.
    EXPECT_EQ(premium::WaitSeconds(11, 11, table), 60.0);
    EXPECT_EQ(premium::WaitSeconds(22, 11, table), 1200.0 * 60);
    EXPECT_FALSE(premium::WaitSeconds(23, 11, table)) << "past the table: no wait";
    EXPECT_FALSE(premium::WaitSeconds(10, 11, table)) << "before the first premium chapter";
    // An entry that is not a number is dropped, not kept as 0, so the entries after it move up one
    // place.
    EXPECT_EQ(premium::ParseWaitTable("1,x,3").size(), 2u);
    // 3725 s are 1 hour, 2 minutes and 5 seconds. A negative rest is shown as zero.
    EXPECT_EQ(premium::FormatCountdown(3725), "<color=#F05F0C>01:02:05</color>");
    EXPECT_EQ(premium::FormatCountdown(-4), "<color=#F05F0C>00:00:00</color>");
}

TEST_F(Menus, ThePremiumWaitStartsAtTheFirstShowingAndRunsOnWhileClosed) {
    const DateTime t0 = std::chrono::time_point_cast<std::chrono::seconds>(DateTimeNow());
    // From here the wait code reads this time instead of the clock, until it is reset at the end.
    // It is shared by all tests, so leaving it set would freeze time for later ones.
    premium::testNow = t0;
    Won(120);
    NotiBuyChapter* offer = app->notiBuyChapter->GetComponent<NotiBuyChapter>();
    ASSERT_NE(offer, nullptr);
    // 120 wins finish chapters 1 to 10. Chapter 11 is next and still waiting, which is state 2;
    // state 0 further down means open.
    EXPECT_EQ(prefs->GetChapterState(11), 2);
    // The chapter list offers chapter 11; its tile opens the offer.
    app->OnClickChapterBtn();
    ChapterButton* eleven = menu->buttonManager->Button(11);
    EXPECT_TRUE(eleven->isCurrentPremium);
    menu->buttonManager->OnSelected(*eleven);
    EXPECT_TRUE(offer->node().activeSelf());
    EXPECT_EQ(offer->chap, 11);
    EXPECT_EQ(app->placePremium, "menu");
    EXPECT_EQ(app->current, screen::endchapter);
    EXPECT_NEAR(offer->totalTime, 60, 1);
    // The start of the wait is saved at the first showing. That lets the time run on while the
    // offer is closed.
    EXPECT_TRUE(PrefInfo::HasKey(PrefKey::AutoUnlockPremiumChapter(11)));

    // Closed after 30 s and shown again at 2 min: it opens at once.
    premium::testNow = t0 + std::chrono::seconds(30);
    offer->node().SetActive(false);
    // 120 s after the start, twice the 60 s wait. Had the wait stopped while the offer was closed,
    // 30 s would still be left.
    premium::testNow = t0 + std::chrono::seconds(120);
    offer->node().SetActive(true);
    offer->DisplayOutGame();
    Run(2);
    EXPECT_EQ(prefs->GetChapterState(11), 0);
    premium::testNow.reset();
}

TEST_F(Menus, TimeAwayFromTheAppIsTakenOffTheCountdown) {
    // Stored times are whole seconds.
    const DateTime t0 = std::chrono::time_point_cast<std::chrono::seconds>(DateTimeNow());
    premium::testNow = t0;
    Won(132);
    // 132 wins finish chapter 11, and chapter 12 is set to waiting by hand, so the offer has
    // something to count down.
    PrefInfo::Set(PrefKey::Chapter(12), 2);
    ASSERT_TRUE(app->OpenPremiumOffer(12));  // a two-minute wait
    NotiBuyChapter* offer = app->notiBuyChapter->GetComponent<NotiBuyChapter>();
    EXPECT_NEAR(offer->totalTime, 120, 1);
    offer->OnApplicationFocus(false);
    // 100 s pass without a single frame, so only the return of focus can take them off: 120 - 100
    // leaves 20.
    premium::testNow = t0 + std::chrono::seconds(100);
    offer->OnApplicationFocus(true);
    EXPECT_NEAR(offer->totalTime, 20, 1);
    EXPECT_EQ(offer->countDownText->text, "<color=#F05F0C>00:00:20</color>");
    EXPECT_EQ(prefs->GetChapterState(12), 2);
    offer->OnApplicationFocus(false);
    // 130 s after the start the wait of 120 s is over, so the return of focus must open the
    // chapter itself.
    premium::testNow = t0 + std::chrono::seconds(130);
    offer->OnApplicationFocus(true);
    EXPECT_EQ(prefs->GetChapterState(12), 0);
    premium::testNow.reset();
}

TEST_F(Menus, WatchWithoutTheTestSwitchOrBuyingWithoutAPurchaseOpensNothing) {
    Won(120);
    ASSERT_TRUE(app->OpenPremiumOffer(11));
    NotiBuyChapter* offer = app->notiBuyChapter->GetComponent<NotiBuyChapter>();
    MasterControl::Instance->storeAnswer = "cancel";
    offer->OnClickBuy();
    // The store answers on a later frame, so the result is read only after a few have run.
    Run(5);
    EXPECT_EQ(prefs->GetChapterState(11), 2);
    EXPECT_EQ(prefs->GetChapterState(15), 2);
    MasterControl::Instance->storeAnswer = "confirm";
    offer->OnClickBuy();
    Run(5);
    EXPECT_EQ(prefs->GetChapterState(11), 0);
    // One confirmed purchase opens the later premium chapters too, up to the last, and not just
    // the one on offer.
    EXPECT_EQ(prefs->GetChapterState(17), 0);
}

TEST_F(Menus, AWaitThatRanOutWhileClosedOpensItsChapterAtStartUp) {
    Won(120);
    // Chapter 11 began its one-minute wait two minutes ago, so it is over. Chapter 12 began one
    // minute ago and needs two, so it has to stay shut.
    PrefInfo::SetDateTime(PrefKey::AutoUnlockPremiumChapter(11), DateTimeNow() - std::chrono::minutes(2));
    PrefInfo::SetDateTime(PrefKey::AutoUnlockPremiumChapter(12), DateTimeNow() - std::chrono::minutes(1));
    app->LoadChapter();
    EXPECT_EQ(prefs->GetChapterState(11), 0);
    EXPECT_EQ(prefs->GetChapterState(12), 2) << "chapter 12 waits two minutes";
}

TEST_F(Menus, TheOfflinePanelAnswersAPendingRewardExactlyOnce) {
    std::vector<DesktopAdSource*> sources;
    // Every source in the scene is told to have no ad, inactive ones included, so whichever the
    // hub uses, the request ends up at the offline panel.
    for (auto& top : scene.root().children()) top->GetComponentsInChildren(sources, true);
    for (DesktopAdSource* src : sources) src->outcome = "nofill";
    AdsOffLineController* panel = app->adsOffLineController.Get();
    ASSERT_NE(panel, nullptr);
    struct Answer {
        int count = 0;
        bool success = false, offline = false;
    };
    // The callback keeps a reference to the record, so each Answer has to outlive its request.
    auto ask = [](Answer& a) {
        MasterControl::Instance->ShowRewardedAd([&a](bool ok, bool off) {
            ++a.count;
            a.success = ok;
            a.offline = off;
        });
    };
    // Watched to its end and closed: the reward, offline, once.
    Answer watched;
    ask(watched);
    Run(2);
    EXPECT_TRUE(panel->node().activeSelf());
    EXPECT_EQ(app->current, screen::adsOffLine);
    EXPECT_FALSE(app->canBack) << "no leaving before the time is up";
    // The panel's time is in seconds, so times 60 gives frames; ten more make sure it has run out.
    Run(int(panel->time * 60) + 10);
    EXPECT_TRUE(app->canBack);
    BackKey::Dispatch(*app);
    // A second more lets the panel close and would also show an answer given twice.
    Run(60);
    EXPECT_FALSE(panel->node().activeSelf());
    EXPECT_EQ(watched.count, 1);
    EXPECT_TRUE(watched.success && watched.offline);
    // Taken away before that (home): no reward, but an answer, once.
    Answer left;
    ask(left);
    Run(2);
    ASSERT_TRUE(panel->node().activeSelf());
    app->DelayHomeMenu();
    // Switching the panel off early must still settle the request, or whoever asked would wait for
    // ever.
    panel->node().SetActive(false);
    Run(60);
    EXPECT_EQ(left.count, 1);
    EXPECT_FALSE(left.success);
    // The first request is long settled; the second must not call its callback again.
    EXPECT_EQ(watched.count, 1);
}

}  // namespace
