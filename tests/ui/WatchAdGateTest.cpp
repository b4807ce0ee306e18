// The watch-ad gate over the real main scene: when it rises (from home, from a level), the
// wait by the clock counted down each second, the option drawn once, and the video that
// opens it and carries on to the next level.
#include "UiFixture.h"

#include "ads/WatchAdPanel.h"
#include "persistence/DateTime.h"
#include "persistence/PrefInfo.h"

using namespace kegloop;

namespace {

// Sets up a player's history in the preferences, calls WatchAdPanel::Check and looks at whether
// the gate rose and what it stored. The levels finished, the interstitials seen, the level of the
// next check and the number of waits used decide the result, so each test writes these before the
// call. The clock is replaced for the wait of 12 hours. Passing the gate, by wait or by video,
// moves the next check on and can carry the player to the next level.
class WatchAdGate : public kegloop::test::UiFlow {
protected:
    void SetUp() override {
        // Set before the game starts, so nothing at start-up reads the real time. `now` is a
        // member with an initialiser and is ready by then.
        SetClockForTests(now);
        UiFlow::SetUp();
        gate = Controller::Instance->watchAdPanel.Get();
        ASSERT_NE(gate, nullptr);
    }
    void TearDown() override {
        // The replacement clock is global and would otherwise reach the tests that follow.
        SetClockForTests(std::nullopt);
        UiFlow::TearDown();
    }
    static void Finished(int levels, int interstitialsSeen) {
        PrefInfo::Set(PrefKey::LevelFinished(GameMode::Normal), levels);
        PrefInfo::SetInterShowCount(interstitialsSeen);
    }
    // The node stays active during its closing animation, so a gate on its way out has to be
    // counted as shut.
    bool GateOpen() const { return gate->node().activeSelf() && !gate->IsClosing(); }

    const DateTime now = ToDateTime({2026, 6, 1, 12, 0, 0});
    WatchAdPanel* gate = nullptr;
};

}  // namespace

TEST_F(WatchAdGate, RisesAtItsLevelsForAPlayerWhoSawFewInterstitials) {
    struct Case {
        const char* what;
        bool fromHome;
        int finished, seen, current;
        bool removedAds, purchaser;
        bool raised;
    } cases[] = {
        // (the waits used up, so no countdown keeps the gate up between the cases)
        {"100 finished, 6 seen", false, 100, 6, 100, false, false, true},
        {"100 finished, 7 seen", false, 100, 7, 100, false, false, false},
        {"120 finished, 10 seen", false, 120, 10, 120, false, false, true},
        {"99 finished", false, 99, 0, 99, false, false, false},
        {"from home, next level 100, many seen", true, 40, 90, 99, false, false, true},
        {"from home, next level 141", true, 40, 0, 140, false, false, false},
        {"ads removed", false, 100, 0, 100, true, false, false},
        {"a purchaser", false, 100, 0, 100, false, true, false},
    };
    PrefInfo::Set(PrefKey::WaitCount, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A raise stores a later check level, so it is cleared for each case. Otherwise the first
        // case would leave 150, and the third, with 120 finished, would stay below it.
        PrefInfo::Set(PrefKey::NextLevelCheckAd, -1);
        PrefInfo::SetAd(!c.removedAds);
        PrefInfo::Set(PrefKey::UserIAP, c.purchaser);
        // From a level, the finished count and the interstitials seen decide: at 100 finished, 6
        // seen raises the gate and 7 does not. From home the stored current level counts instead:
        // 99 means level 100 is next and raises it, even with 40 finished and 90 seen.
        Finished(c.finished, c.seen);
        PrefInfo::Set(PrefKey::CurrentLevel(GameMode::Normal), c.current);
        EXPECT_EQ(WatchAdPanel::Check(c.fromHome, false), c.raised);
        EXPECT_EQ(gate->node().activeSelf(), c.raised);
        if (c.raised) {
            EXPECT_EQ(Controller::Instance->current, screen::adpanel);
            // Counted from the levels finished, also from home: the case with 40 finished and
            // level 100 next stores 90.
            EXPECT_EQ(PrefInfo::Get(PrefKey::NextLevelCheckAd), c.finished + 50) << "next time 50 levels on";
            EXPECT_TRUE(PrefInfo::Get(PrefKey::FreeAdUser));
        }
        // Runs whether or not the gate rose. One left open would make the next case look raised.
        gate->ClosePanel();
    }
    // Once raised, it comes back when the player reaches the next check, not before.
    PrefInfo::SetAd(true);
    // The last case left the purchaser flag on, which by itself keeps the gate down.
    PrefInfo::Set(PrefKey::UserIAP, false);
    PrefInfo::Set(PrefKey::NextLevelCheckAd, 150);
    Finished(149, 0);
    EXPECT_FALSE(WatchAdPanel::Check(false, false));
    Finished(150, 0);
    EXPECT_TRUE(WatchAdPanel::Check(false, false));
}

TEST_F(WatchAdGate, TheWaitCountsDownEachSecondThenGoesOnToTheNextLevel) {
    // 3725 s is 1 h, 2 min and 5 s. The parts are not padded with zeros.
    EXPECT_EQ(WatchAdPanel::WaitText(3725), "Or wait for\n1:2:5");
    Finished(100, 0);
    PrefInfo::Set(PrefKey::NextLevelCheckAd, -1);
    PrefInfo1::Instance->SetCurrentLevel(100, GameMode::Normal);
    ASSERT_TRUE(WatchAdPanel::Check(false, true));
    EXPECT_EQ(gate->timeText->text, "Or wait for\n12:0:0");
    // The end of the wait is stored as a moment in time, not as seconds left, so it holds while
    // the panel is closed.
    EXPECT_EQ(PrefInfo::Get(PrefKey::NextUnlockTime), now + std::chrono::hours(12));
    // 63 frames, just over one second, so exactly one step of the countdown shows.
    RunSeconds(1.05f);
    EXPECT_EQ(gate->timeText->text, "Or wait for\n11:59:59");
    gate->ClosePanel();

    // Raised again with two seconds left (the wait ran on by the clock meanwhile).
    SetClockForTests(now + std::chrono::hours(12) - std::chrono::seconds(2));
    // The second raise picks up the stored end instead of beginning another 12 hours, hence 0:0:2.
    ASSERT_TRUE(WatchAdPanel::Check(false, true));
    EXPECT_EQ(gate->timeText->text, "Or wait for\n0:0:2");
    RunSeconds(3.2f);
    EXPECT_FALSE(GateOpen());
    // The wait is now used up. With this count at 1, the gate offers the video alone, as the next
    // test shows.
    EXPECT_EQ(PrefInfo::Get(PrefKey::WaitCount), 1);
    // The end time is replaced by one far in the past, so no wait is left pending.
    EXPECT_EQ(ToLocalDate(PrefInfo::Get(PrefKey::NextUnlockTime)).year, 1999);
    EXPECT_EQ(PrefInfo::Get(PrefKey::NextLevelCheckAd), 150);
    // Carrying on starts from the level being played, 1, and not from the stored current level of
    // 100.
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal)) << "the skip carried on";
}

TEST_F(WatchAdGate, AfterTheWaitsOnlyTheVideoIsOfferedWithItsOptionDrawnOnce) {
    PrefInfo::Set(PrefKey::WaitCount, 1);
    struct Case {
        const char* option;
        const char* message2;
        const char* button;
    } cases[] = {
        {"100,0", "Please watch an ad\nto unlock next 50 levels", "UNLOCK\n<size=40>50 LEVELS</size>"},
        {"0,100", "Please watch an ad\nto continue playing", "CONTINUE PLAYING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // -1 stands for no option drawn yet. Without it the second case would keep the first one's
        // draw.
        PrefInfo::Set(PrefKey::ChoiceOptions, -1);
        // The two numbers are the odds of the two options, so with 100 against 0 the draw is
        // certain.
        PrefInfo::Set(PrefKey::FreeUserSettingOption, c.option);
        Finished(100, 0);
        // A check level equal to the finished count is already reached, so the gate rises.
        PrefInfo::Set(PrefKey::NextLevelCheckAd, 100);
        ASSERT_TRUE(WatchAdPanel::Check(false, false));
        EXPECT_EQ(gate->messageText->text, "You've played 100 levels");
        EXPECT_EQ(gate->messageText2->text, c.message2);
        EXPECT_EQ(gate->btnText->text, c.button);
        EXPECT_EQ(gate->timeText->text, "");
        int drawn = PrefInfo::Get(PrefKey::ChoiceOptions);
        gate->ClosePanel();
        // New odds after the draw must not matter: the stored choice is used when the gate rises
        // again.
        PrefInfo::Set(PrefKey::FreeUserSettingOption, "50,50");
        ASSERT_TRUE(WatchAdPanel::Check(false, false));
        EXPECT_EQ(PrefInfo::Get(PrefKey::ChoiceOptions), drawn) << "drawn once";
        gate->ClosePanel();
    }
}

TEST_F(WatchAdGate, AWatchedVideoOpensItAndCarriesOnARefusedOneLeavesIt) {
    PrefInfo::Set(PrefKey::WaitCount, 1);
    Finished(100, 0);
    PrefInfo::Set(PrefKey::NextLevelCheckAd, 100);
    SetAdOutcome("skipped");
    ASSERT_TRUE(WatchAdPanel::Check(false, true));
    RunSeconds(0.4f);  // the popup's opening
    Press(Find(gate, "Card/Watch"));
    RunSeconds(0.8f);
    // The refused video neither closes the gate nor moves the level, so the same button can be
    // pressed again below.
    EXPECT_TRUE(GateOpen());
    EXPECT_EQ(gc->selectedLevelData, LevelData(1, GameMode::Normal));

    SetAdOutcome("finished");
    Press(Find(gate, "Card/Watch"));
    RunSeconds(0.8f);
    EXPECT_FALSE(GateOpen());
    // 100 finished plus 50. The finished count is still 100, so the Check below finds the next one
    // not yet reached.
    EXPECT_EQ(PrefInfo::Get(PrefKey::NextLevelCheckAd), 150);
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_FALSE(WatchAdPanel::Check(false, false)) << "open until 150";
}
