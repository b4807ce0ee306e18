// Interstitial pacing in the app controller on the real main scene: the wall clock set by
// the test (no waiting), the level starts counted since the last interstitial, and the
// checkpoint that restarts both only when an interstitial was really shown.
#include <gtest/gtest.h>

#include "GameFixtureComponents.h"
#include "app/Controller.h"
#include "app/GameStart.h"
#include "engine/core/Input.h"
#include "engine/io/Prefs.h"
#include "persistence/DateTime.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefInfo1.h"
#include "services/MasterControl.h"

using namespace kegloop;

namespace {

class InterstitialPacing : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterAll();
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        // The clock is set before the start, so that times the game notes while starting also
        // count from t0.
        SetClockForTests(t0);
        ASSERT_TRUE(StartGame(scene, {.headless = true, .memoryPrefs = true}));
        app = Controller::Instance;
        ASSERT_TRUE(app && PrefInfo1::Instance);
        Run(2);
        // The wait is measured from this stored time. Setting it to t0 makes At(50) mean 50 s
        // since the last interstitial.
        PrefInfo::Set(PrefKey::TimeToShowAds, t0);
    }
    void TearDown() override {
        // The test clock is global, so the real one is put back for the tests that follow.
        SetClockForTests(std::nullopt);
        engine::Input::Reset();
        engine::Prefs::CloseMain();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            scene.Frame(1.0 / 60);
        }
    }
    // Seconds count from t0 and do not add up: At(49) followed by At(50) moves the clock by one
    // second.
    void At(int seconds) { SetClockForTests(t0 + std::chrono::seconds(seconds)); }

    const DateTime t0 = ToDateTime({2026, 6, 1, 12, 0, 0});
    engine::Scene scene;
    Controller* app = nullptr;
};

}  // namespace

TEST_F(InterstitialPacing, TheClockAndTheStartsSinceTheLastOneDecide) {
    PrefInfo1::Instance->SetCurrentLevel(25, GameMode::Normal);
    // Six starts at level 25 are enough, so in the checks below it is the clock that decides.
    app->countGame = 6;
    At(49);
    EXPECT_FALSE(app->isAllowShowInter());
    At(50);
    EXPECT_TRUE(app->isAllowShowInter());
    // With isReward set the wait grows from 50 s to 75 s, so the same moment that was allowed is
    // now too early.
    app->isReward = true;
    EXPECT_FALSE(app->isAllowShowInter());
    At(75);
    EXPECT_TRUE(app->isAllowShowInter());
    // isReward is still set here, and the longer wait of 90 s wins over its 75 s.
    PrefInfo::Set(PrefKey::UserIAP, true);
    EXPECT_FALSE(app->isAllowShowInter()) << "a purchaser waits 90 s";
    At(90);
    EXPECT_TRUE(app->isAllowShowInter());
    PrefInfo::SetAd(false);
    EXPECT_FALSE(app->isAllowShowInter()) << "ads removed";
}

TEST_F(InterstitialPacing, TheCheckpointRestartsTheCountOnlyWhenAnInterstitialShowed) {
    PrefInfo1::Instance->SetCurrentLevel(25, GameMode::Normal);
    app->countGame = 6;
    app->isReward = false;
    At(100);
    int shown = PrefInfo::GetInterShowCount();

    // 100 s and six starts would allow an interstitial, so the refusal has to come from the switch
    // of this one place.
    PrefInfo::Set(PrefKey::AdsInterAllowReplay, 0);
    EXPECT_FALSE(app->InterstitialCheckpoint(PrefKey::AdsInterAllowReplay)) << "its switch is off";

    // The pacing agrees here, but the ads controller shows nothing. Count, time and number shown
    // must then stay as they were, or the player's wait would start again without an interstitial.
    MasterControl::Instance->adsController->SetInterstitialTimer(20);  // held back after an offer
    EXPECT_FALSE(app->InterstitialCheckpoint(PrefKey::AdsInterAllowHome));
    EXPECT_EQ(app->countGame, 6);
    EXPECT_EQ(PrefInfo::Get(PrefKey::TimeToShowAds), t0);
    EXPECT_EQ(PrefInfo::GetInterShowCount(), shown);

    MasterControl::Instance->adsController->SetInterstitialTimer(0);
    app->isReward = true;
    // 200 s is past the 75 s that isReward asks for.
    At(200);
    EXPECT_TRUE(app->InterstitialCheckpoint(PrefKey::AdsInterAllowHome));
    EXPECT_EQ(PrefInfo::GetInterShowCount(), shown + 1);
    EXPECT_EQ(app->countGame, 0);
    EXPECT_EQ(PrefInfo::Get(PrefKey::CountGameToShowAds), 0);
    // The new wait starts at the moment of showing.
    EXPECT_EQ(PrefInfo::Get(PrefKey::TimeToShowAds), t0 + std::chrono::seconds(200));
    EXPECT_FALSE(app->isReward);
    EXPECT_FALSE(app->isAllowShowInter()) << "the next one needs its starts again";
}
