// Coins on the win panel: what new stars pay, the multiplied-coin offer and its climb, the
// free-pin bar and its lent pin, and the coin flight counting up to the balance.
#include "UiFixture.h"

#include "economy/Coins.h"
#include "persistence/PrefInfo.h"
#include "ui/PressButtons.h"
#include "ui/RewardFly.h"

using namespace kegloop;
using kegloop::test::UiFlow;

namespace {

using WinCoinTest = UiFlow;

int Coins() { return PrefInfo::GetCoin(); }

}  // namespace

TEST(CoinRules, NewStarsPayFiveEach) {
    // Pay is five coins for each star above the stored best and stops at zero: 3 over 1 pays 10,
    // while 1 over 3 pays nothing rather than taking coins away.
    struct Case {
        int star, best, pay;
    } cases[] = {{3, 0, 15}, {3, 3, 0}, {1, 0, 5}, {3, 1, 10}, {1, 3, 0}, {2, 2, 0}};
    for (const Case& c : cases) EXPECT_EQ(CoinsForStars(c.star, c.best), c.pay) << c.star << " over " << c.best;
}

TEST(CoinRules, PinBarIsFullFromNinetyNinePercent) {
    EXPECT_FALSE(PinBarFull(0.98f));
    EXPECT_TRUE(PinBarFull(0.99f));
    EXPECT_TRUE(PinBarFull(0.1f * 10));
    // The text cuts the fraction off instead of rounding, so 0.429 reads 42%, and it stops at 100%
    // when the progress runs past 1.
    EXPECT_EQ(PinBarText(0.429f), "42%");
    EXPECT_EQ(PinBarText(0.3f), "30%");
    EXPECT_EQ(PinBarText(1.4f), "100%");
}

TEST_F(WinCoinTest, FirstThreeStarWinPaysFifteenAndAReplayPaysNothing) {
    Win(3);
    EXPECT_EQ(win->earnedCoin, 15);
    EXPECT_EQ(Coins(), 15);
    EXPECT_TRUE(win->coinUI->activeSelf());
    EXPECT_EQ(win->coinText->text, "+15");
    EXPECT_TRUE(win->x2CoinButton->node().activeSelf());

    win->OnClickReplayButton();
    Run(30);
    Win(3);
    EXPECT_EQ(win->earnedCoin, 0);
    EXPECT_EQ(Coins(), 15);
    EXPECT_FALSE(win->coinUI->activeSelf());
    EXPECT_FALSE(win->x2CoinButton->node().activeSelf()) << "nothing earned, nothing to multiply";
}

TEST_F(WinCoinTest, OneStarThenThreeStarsPayFiveThenTen) {
    Win(1);
    EXPECT_EQ(win->earnedCoin, 5);
    win->OnClickReplayButton();
    Run(30);
    Win(3);
    EXPECT_EQ(win->earnedCoin, 10);
    EXPECT_EQ(Coins(), 15);
    EXPECT_EQ(PrefInfo1::Instance->GetStar(1, GameMode::Normal), 3);
}

TEST(CoinRules, TheOfferClimbsAfterThreeSkippedOffers) {
    // This is a plain TEST without the UI fixture, so it opens its own preference store before the
    // first Set and closes it at the end. EXPECT carries on after a failure, so the closing call
    // is still reached.
    engine::Prefs::OpenMainInMemory();
    struct Case {
        int skip, tier;
        int extra, factor, skipAfter, tierAfter;
    } cases[] = {
        {0, 3, 1, 2, 0, 3}, {2, 3, 1, 2, 2, 3}, {3, 3, 2, 3, -1, 4}, {3, 4, 3, 4, -1, 5}, {3, 5, 4, 5, -1, 5},
    };
    // Both keys are written for each case, so no row depends on what the one before left behind.
    // At three skips the factor equals the tier, the tier goes up by one but not past 5, and the
    // skip count drops to -1.
    for (const Case& c : cases) {
        PrefInfo::Set(PrefKey::SkipTime, c.skip);
        PrefInfo::Set(PrefKey::MultiplyTier, c.tier);
        CoinOffer o = ClimbCoinOffer();
        EXPECT_EQ(o.extraCoin, c.extra) << c.skip << "/" << c.tier;
        EXPECT_EQ(o.factor, c.factor) << c.skip << "/" << c.tier;
        EXPECT_EQ(PrefInfo::Get(PrefKey::SkipTime), c.skipAfter);
        EXPECT_EQ(PrefInfo::Get(PrefKey::MultiplyTier), c.tierAfter);
    }
    TakeCoinOffer();
    EXPECT_EQ(PrefInfo::Get(PrefKey::SkipTime), 0);
    EXPECT_EQ(PrefInfo::Get(PrefKey::MultiplyTier), 3);
    engine::Prefs::CloseMain();
}

TEST_F(WinCoinTest, ThreeNextPressesThenANewWinOffersTripleCoins) {
    // Writing the count directly stands in for three earlier presses. This win then offers factor
    // 3, that is two extra shares on top of the 15 already paid: 15 + 2 x 15 = 45.
    PrefInfo::Set(PrefKey::SkipTime, 3);
    Win(3);
    EXPECT_EQ(win->XCoinText->text, "X3 COIN");
    EXPECT_EQ(win->extraCoin, 2);
    AppShell::Instance->isTest = true;  // the reward without a video
    win->OnClickX2CoinButton();
    EXPECT_EQ(Coins(), 15 + 30);
    EXPECT_EQ(PrefInfo::Get(PrefKey::MultiplyTier), 3);
    win->OnClickX2CoinButton();
    EXPECT_EQ(Coins(), 45) << "one offer per win";
    RunSeconds(3);
    EXPECT_EQ(AppShell::Instance->CoinLabel()->text, "45") << "the count-up ends on the balance";
}

TEST_F(WinCoinTest, NextPressesCountTowardsTheClimb) {
    Win(3);
    RunSeconds(1.5f);
    Press(win->nextLevelButton.Get());
    RunSeconds(0.5f);
    EXPECT_EQ(PrefInfo::Get(PrefKey::SkipTime), 1);
}

TEST_F(WinCoinTest, TheCoinsFlyToTheBalanceAndCountItUp) {
    Win(3);
    engine::Label* label = AppShell::Instance->CoinLabel();
    ASSERT_NE(label, nullptr);
    RunSeconds(3);
    EXPECT_EQ(label->text, "15");
    EXPECT_FALSE(RewardFly::Instance->isActive);
    EXPECT_EQ(RewardFly::Instance->Flying(), 0);
}

TEST_F(WinCoinTest, ASecondFlightWhileTheFirstIsGeneratedIsIgnoredAndThePoolGrows) {
    RewardFly* fly = RewardFly::Instance;
    ASSERT_NE(fly, nullptr);
    engine::Node* from = &win->coinText->node();
    engine::Node* to = &AppShell::Instance->CoinLabel()->node();
    fly->SetUp(30, from, to, true, 0);
    Run(2);
    EXPECT_TRUE(fly->isActive);
    fly->SetUp(10, from, to, true, 0);
    RunSeconds(0.5f);
    EXPECT_FALSE(fly->isActive);
    EXPECT_EQ(fly->PoolSize(), 30u);
    RunSeconds(3);
    EXPECT_EQ(fly->Flying(), 0);
    // Zero coins still make the flight active for its 0.1 s delay. It has to end by itself, since
    // a flag that stayed set would make later SetUp calls be ignored like the second one above.
    fly->SetUp(0, from, to, true, 0.1f);
    EXPECT_TRUE(fly->isActive);
    RunSeconds(0.3f);
    EXPECT_FALSE(fly->isActive) << "an empty flight ends once its delay has passed";
    EXPECT_EQ(fly->PoolSize(), 30u);
}

TEST_F(WinCoinTest, AFullBarOffersAFreePinThenEmpties) {
    // 0.89 + 0.1 reaches 0.99, the lowest value tested as full, so the free pin button takes the
    // place of the next and multiplied-coin buttons.
    PrefInfo::Set(PrefKey::PinProgress, 0.89f);  // this win adds 0.1
    Win(3);
    EXPECT_TRUE(win->freePinBtn->node().activeSelf());
    EXPECT_FALSE(win->nextLevelButton->activeSelf());
    EXPECT_FALSE(win->x2CoinButton->node().activeSelf());
    EXPECT_EQ(win->currentFreePin, 11);  // the counter starts at 1
    RunSeconds(2);
    EXPECT_TRUE(win->noThankButton->activeSelf());
    EXPECT_EQ(win->fillText->text, "99%");
    // The stored progress is emptied while the bar's text still shows the 99% it reached, so the
    // two differ after a full bar.
    EXPECT_FLOAT_EQ(PrefInfo::Get(PrefKey::PinProgress), 0);
    EXPECT_EQ(PrefInfo::GetCurrentFreePin(), 2);
}

TEST_F(WinCoinTest, ABarJustShortOfFullShowsTheNextButton) {
    PrefInfo::Set(PrefKey::PinProgress, 0.87f);
    Win(3);
    RunSeconds(2);
    EXPECT_FALSE(win->freePinBtn->node().activeSelf());
    EXPECT_TRUE(win->nextLevelButton->activeSelf());
    EXPECT_NEAR(PrefInfo::Get(PrefKey::PinProgress), 0.97f, 1e-4);
}

TEST_F(WinCoinTest, TheFirstFreePinNeedsNoVideoAndIsLentForTenLevels) {
    PrefInfo::Set(PrefKey::PinProgress, 0.9f);
    Win(3);
    SetAdOutcome("failed");  // a video would grant nothing
    win->GetFreePin();
    EXPECT_EQ(PrefInfo::Get(PrefKey::FirstPin), 1);
    EXPECT_EQ(PrefInfo1::Instance->GetCurrentPin(), 11);
    EXPECT_EQ(PrefInfo1::Instance->GetPin(11), 1);
    EXPECT_EQ(PrefInfo::GetTrialPin(), 11);
    // Level 1 plus ten levels gives 11, the level at which the pin goes back. The last used pin, 0
    // here, is the one to return to.
    EXPECT_EQ(PrefInfo::GetTrialTime(), 11);
    EXPECT_EQ(PrefInfo::GetLastUsePin(), 0);
}

TEST_F(WinCoinTest, ALaterFreePinNeedsAVideo) {
    PrefInfo::Set(PrefKey::FirstPin, 1);
    PrefInfo::Set(PrefKey::PinProgress, 0.9f);
    Win(3);
    SetAdOutcome("failed");
    win->GetFreePin();
    RunSeconds(1);
    EXPECT_EQ(PrefInfo1::Instance->GetCurrentPin(), 0);
    EXPECT_EQ(PrefInfo::GetTrialPin(), 0);
}

TEST_F(WinCoinTest, LeavingTheFreePinOfferUsesUpTheFreeFirstPin) {
    PrefInfo::Set(PrefKey::PinProgress, 0.9f);
    Win(3);
    // Closing the panel without taking the pin still sets the key, so the next offer needs a video
    // as in the test above.
    win->Deactive();
    EXPECT_EQ(PrefInfo::Get(PrefKey::FirstPin), 1);
}

TEST_F(WinCoinTest, TheLentPinGoesBackTenLevelsLaterInItsOwnMode) {
    // The state that lending leaves is written by hand: pin 12 owned and in use, pin 3 to return
    // to, and level 1 as the end, so a single win can reach it.
    PrefInfo1::Instance->SetPin(12, true);
    PrefInfo1::Instance->SetCurrentPin(12);
    PrefInfo::SetTrialPin(12);
    PrefInfo::SetLastUsePin(3);
    PrefInfo::SetTrialTime(1);
    PrefInfo::Set(PrefKey::TrialMode, int(GameMode::Time));
    Win(3);  // Normal 1: another mode's numbers say nothing
    EXPECT_EQ(PrefInfo::GetTrialPin(), 12);
    EXPECT_EQ(PrefInfo1::Instance->GetCurrentPin(), 12);

    PrefInfo::Set(PrefKey::TrialMode, int(GameMode::Normal));
    win->OnClickReplayButton();
    Run(30);
    Win(3);
    // Now the modes match and level 1 has reached the trial time of 1: the lent pin is removed,
    // the trial cleared and pin 3 put back in use.
    EXPECT_EQ(PrefInfo::GetTrialPin(), 0);
    EXPECT_EQ(PrefInfo1::Instance->GetPin(12), 0);
    EXPECT_EQ(PrefInfo1::Instance->GetCurrentPin(), 3);
}
