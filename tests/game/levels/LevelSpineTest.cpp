// One attempt from set-up to result: the freeze, the counts, the throttled knock sound, the
// first outcome winning the race, the timelines and what a win records.
#include "LevelSpineFixture.h"

using namespace kegloop;
using namespace kegloop::test;
using engine::Log;
using engine::LogLevel;

// The 5 set in the template comes back as requirePin, and the attempt is decided inside the fifth
// Check itself: isWon is read with no frame run in between. The panels follow later on a timer.
TEST_F(LevelSpine, FivePinsFinishOnTheFifthKnockWithOneSoundPerSecond) {
    AddLevel(GameMode::Normal, {.pins = 5});
    LevelMap* map = Start(Catalog(GameMode::Normal, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->requirePin, 5);
    for (int i = 0; i < 4; ++i) {
        map->Check();
        // Four rounds of 4 frames are 16 frames, about 0.27 s, so all five knocks fall within one
        // second of the first and share its sound.
        scene.RunFrames(4);
    }
    EXPECT_EQ(map->currentPin, 4);
    EXPECT_EQ(Knocks(), 1);
    EXPECT_FALSE(gc->isWon);
    map->Check();
    EXPECT_TRUE(gc->isWon);
    EXPECT_EQ(map->totalEarnedStar, 3);
    EXPECT_EQ(gc->star, 3);
    EXPECT_EQ(Knocks(), 1);
}

TEST_F(LevelSpine, KnockSoundPlaysAtMostOncePerSecond) {
    AddLevel(GameMode::Normal, {.pins = 20});
    LevelMap* map = Start(Catalog(GameMode::Normal, 1));
    for (int i = 0; i < 10; ++i) {  // ten knocks within 0.3 s
        map->Check();
        scene.RunFrames(2);
    }
    EXPECT_EQ(Knocks(), 1);
    // The loop has already used 20 frames, so this puts the eleventh knock 1.2 s after the first
    // but only 0.9 s after the last silent one at 0.3 s. A throttle that silent knocks restarted
    // would still be at one sound here.
    RunSeconds(1.2 - 20.0 / 60);
    map->Check();
    EXPECT_EQ(Knocks(), 2);
    // Silenced knocks still count as pins: the throttle touches the sound alone.
    EXPECT_EQ(map->currentPin, 11);
}

TEST_F(LevelSpine, TwoBallsEndTheAttemptOnTheSecondDeath) {
    AddLevel(GameMode::Normal, {.balls = 2});
    LevelMap* map = Start(Catalog(GameMode::Normal, 1));
    EXPECT_EQ(map->totalBall, 2);
    map->CheckBallFalling(nullptr);
    EXPECT_FALSE(gc->isWon);
    map->CheckBallFalling(nullptr);
    // isWon means that the attempt is decided, not that it was won: running out of balls sets it
    // too. It is what shuts out a later outcome.
    EXPECT_TRUE(gc->isWon);
    // Brackets the game-over delay: no panel at 1.3 s, panel at 1.5 s.
    RunSeconds(1.3);
    EXPECT_FALSE(GameOverShown());
    RunSeconds(0.2);
    EXPECT_TRUE(GameOverShown());
    EXPECT_FALSE(gc->isInGame);
}

TEST_F(LevelSpine, RetryPlaysAFreshCloneWithTheSameCounts) {
    AddLevel(GameMode::Challenge, {.pins = 4, .balls = 3});
    LevelMap* map = Start(Catalog(GameMode::Challenge, 1));
    engine::Node* first = map->content.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "map0");
    map->Check();
    map->CheckBallFalling(nullptr);
    // The name is changed on the played clone, not on the template. If Retry reused this clone or
    // copied from it, child 0 would come back as "moved" instead of "Dynamic".
    first->GetChild(0)->SetName("moved");  // a change the next attempt must not see

    gc->Retry();
    scene.RunFrames(16);
    // The LevelMap survives a retry; its content is replaced and its counters start again from
    // zero. The number in the clone's name rises with each preparation: map0, map1, map2.
    ASSERT_EQ(gc->levelMap.Get(), map);
    ASSERT_NE(map->content.Get(), nullptr);
    EXPECT_EQ(map->content->name(), "map1");
    EXPECT_EQ(map->content->GetChild(0)->name(), "Dynamic");
    EXPECT_EQ(map->currentPin, 0);
    EXPECT_EQ(map->currentDeadBall, 0);
    EXPECT_EQ(map->requirePin, 4);
    EXPECT_EQ(map->totalBall, 3);
    EXPECT_EQ(map->node().Find("map0"), nullptr);
    EXPECT_FALSE(gc->isWon);

    engine::Ref<engine::Node> second = map->content;
    // No frame is run after this call, so the old clone is seen in the gap before its deferred
    // destruction. It has to be inactive already, or two copies of the level would be in play for
    // the rest of the frame.
    ASSERT_TRUE(app->PrepareGame(gc->selectedLevelData));
    ASSERT_TRUE(second);  // destroyed at the end of the frame...
    EXPECT_FALSE(second->activeInHierarchy());  // ...but already out of play
    EXPECT_EQ(map->content->name(), "map2");
}

TEST_F(LevelSpine, NothingMovesForTheFirstFifthOfASecond) {
    AddLevel(GameMode::Time);
    // Calls ActiveGame directly, so the frames below are counted from the moment the freeze
    // begins.
    ASSERT_TRUE(app->ActiveGame(Catalog(GameMode::Time, 1)));
    LevelMap* map = gc->levelMap.Get();
    engine::Node* drifter = map->content->Find("Dynamic/Drifter");
    ASSERT_NE(drifter, nullptr);
    scene.RunFrames(11);  // 0.183 s of real time
    EXPECT_EQ(scene.time().timeScale, 0);
    EXPECT_EQ(drifter->localPosition().x, 0);
    // Now 14 frames, 0.233 s, have passed, just over the fifth of a second. The freeze has to be
    // timed in real time, since scaled time stands still at timeScale 0.
    scene.RunFrames(3);
    EXPECT_EQ(scene.time().timeScale, 1);
    scene.RunFrames(6);
    EXPECT_GT(drifter->localPosition().x, 0);
}

TEST_F(LevelSpine, OnlyTheFirstOutcomeCounts) {
    struct Case {
        const char* what;
        bool pinFirst;
    } cases[] = {{"last pin, then the last ball", true}, {"last ball, then the last pin", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddLevel(GameMode::Limit, {.pins = 1, .balls = 1});
        // Each case adds its own level after the lists may have been built, so they are rebuilt,
        // and the holder's child count gives the number of the newest level.
        generator->isInit = false;  // pick up the map just added
        LevelMap* map = Start(Catalog(GameMode::Limit, generator->mapholder[3]->ChildCount()));
        if (c.pinFirst) map->Check();
        else map->CheckBallFalling(nullptr);
        // Half a second is inside both countdowns, 1.4 s to game over and 2 s to the win panel, so
        // the second outcome arrives while the first is still pending.
        RunSeconds(0.5);
        if (c.pinFirst) map->CheckBallFalling(nullptr);
        else map->Check();
        // Long enough for either panel to appear, so a second countdown started by the late
        // outcome would be caught.
        RunSeconds(3);
        EXPECT_EQ(WinShown(), c.pinFirst);
        EXPECT_EQ(GameOverShown(), !c.pinFirst);
        // Both panels are closed so that the next case does not read one left open by this case.
        winPanel->Deactive();
        overPanel->Deactive();
    }
}

// Level 7 is won twice. Knocked pins stay at 6 and finished levels at 1 after the replay, while
// PinProgress grows by 0.1 with each win, to 0.1 and then 0.2. The finished count is a number of
// levels, not the highest one: it is 1 although level 7 was won.
TEST_F(LevelSpine, FirstWinOfALevelCountsItsPinsOnce) {
    for (int i = 0; i < 7; ++i) AddLevel(GameMode::Normal, {.pins = i == 6 ? 6 : 3});
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        LevelMap* map = Start(Catalog(GameMode::Normal, 7));
        for (int i = 0; i < 6; ++i) map->Check();
        RunSeconds(2.1);
        EXPECT_TRUE(WinShown());
        EXPECT_EQ(prefs().GetInt("KnockedPin", 0), 6);
        EXPECT_EQ(PrefInfo1::Instance->GetLevelFinished(GameMode::Normal), 1);
        EXPECT_EQ(PrefInfo1::Instance->GetStateLevel(7), 2);
        EXPECT_EQ(PrefInfo1::Instance->GetCurrentLevel(GameMode::Normal), 7);
        EXPECT_FLOAT_EQ(prefs().GetFloat("PinProgress", 0), 0.1f * float(round));
        winPanel->Deactive();
    }
}

TEST_F(LevelSpine, AFirstWinIsJudgedByTheNormalStarsWhateverTheModePlayed) {
    // Only the Normal stars of the level number decide: Challenge 7 counts again on every
    // win while Normal 7 has no stars, and not at all once it has.
    for (int i = 0; i < 7; ++i) AddLevel(GameMode::Challenge, {.pins = 4});
    // The rows build on each other and must run in this order: 0 + 4 = 4 pins, 4 + 4 = 8, then
    // still 8 once Normal 7 has stars.
    struct Case {
        const char* what;
        int normalStars;
        int knocked, finished;  // totals after the win
    } cases[] = {
        {"first win", 0, 4, 1},
        {"again, Normal 7 still without stars", 0, 8, 2},
        {"Normal 7 has stars", 3, 8, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before each win, since this key is the one that decides. The Challenge stars
        // have a key of their own, which already holds 3 from the first row when the second row
        // counts again.
        prefs().SetInt("StarLevel7", c.normalStars);
        LevelMap* map = Start(Catalog(GameMode::Challenge, 7));
        for (int i = 0; i < 4; ++i) map->Check();
        RunSeconds(2.1);
        ASSERT_TRUE(WinShown());
        EXPECT_EQ(prefs().GetInt("KnockedPin", 0), c.knocked);
        EXPECT_EQ(prefs().GetInt("LevelFinishedChallenge", 0), c.finished);
        EXPECT_EQ(prefs().GetInt("LevelFinished", 0), 0);
        EXPECT_EQ(prefs().GetInt("StarLevel7Challenge", 0), 3);
        EXPECT_EQ(prefs().GetInt("CurrentLevelChallenge", 0), 7);
        winPanel->Deactive();
    }
}

TEST_F(LevelSpine, WinTimelineTakesTwoSecondsAndFiresWorks) {
    AddLevel(GameMode::Normal, {.pins = 1});
    LevelMap* map = Start(Catalog(GameMode::Normal, 1));
    map->Check();
    RunSeconds(1.15);
    EXPECT_EQ(EffectManager::Instance->fireWorks, 0);
    RunSeconds(0.15);
    EXPECT_EQ(EffectManager::Instance->fireWorks, 1);
    RunSeconds(0.6);
    EXPECT_FALSE(WinShown());
    RunSeconds(0.2);
    EXPECT_TRUE(WinShown());
    EXPECT_EQ(PrefInfo1::Instance->GetStar(1, GameMode::Normal), 3);
}

TEST_F(LevelSpine, InterstitialSwitchesGovernTheirOwnMoments) {
    // Each row sets the other moment's switch to the opposite value, so code that read the wrong
    // switch would fail in every row.
    struct Case {
        const char* what;
        bool win;
        int winSwitch, overSwitch;
        int shown;
    } cases[] = {
        {"win, switch off", true, 0, 1, 0},
        {"win, switch on", true, 1, 0, 1},
        {"game over, switch off", false, 1, 0, 0},
        {"game over, switch on", false, 0, 1, 1},
    };
    // The pacing rules say yes from the first level and the first start.
    app->adSetting_level_list = {0, 0, 0, 0};
    app->adSetting_play_list = {0, 0, 0, 0};
    app->adSetting_time_normal_list = {0, 0, 0, 0};
    AddLevel(GameMode::Normal, {.pins = 1, .balls = 1});
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().SetInt("ads_inter_allow_wingame", c.winSwitch);
        prefs().SetInt("ads_inter_allow_gameover", c.overSwitch);
        // The stored count runs on through the cases, so each case compares the difference.
        int before = prefs().GetInt("InterShowCount", 0);
        LevelMap* map = Start(Catalog(GameMode::Normal, 1));
        if (c.win) map->Check();
        else map->CheckBallFalling(nullptr);
        RunSeconds(2.5);
        EXPECT_EQ(prefs().GetInt("InterShowCount", 0) - before, c.shown);
        winPanel->Deactive();
        overPanel->Deactive();
    }
}

TEST_F(LevelSpine, CountdownsStandStillWhileTheSkipAdIsOpen) {
    AddLevel(GameMode::Normal, {.pins = 1, .balls = 1});
    struct Case {
        const char* what;
        bool win;
        double after;  // seconds from the end of the wait to the panel
    } cases[] = {{"win", true, 2.0}, {"game over", false, 1.4}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelMap* map = Start(Catalog(GameMode::Normal, 1));
        // Set before the outcome, so the whole countdown falls within the wait. The 10 s would
        // outlast either delay if the clock ran.
        gc->isWaiting = true;
        if (c.win) map->Check();
        else map->CheckBallFalling(nullptr);
        RunSeconds(10);
        EXPECT_FALSE(WinShown() || GameOverShown());
        gc->isWaiting = false;
        // The full delay is still due after the wait: a win shows nothing at 1.9 s and its panel
        // at 2.1 s, a game over nothing at 1.3 s and its panel at 1.5 s.
        RunSeconds(c.after - 0.1);
        EXPECT_FALSE(WinShown() || GameOverShown());
        RunSeconds(0.2);
        EXPECT_EQ(WinShown(), c.win);
        EXPECT_EQ(GameOverShown(), !c.win);
        winPanel->Deactive();
        overPanel->Deactive();
    }
}

TEST_F(LevelSpine, NextLevelGoesOnAndOneNotMadeYetIsComingSoon) {
    AddLevel(GameMode::Normal, {.pins = 1});
    AddLevel(GameMode::Normal, {.pins = 2});
    LevelMap* map = Start(Catalog(GameMode::Normal, 1));
    map->Check();
    RunSeconds(2.1);
    ASSERT_TRUE(WinShown());
    winPanel->OnNextLevelButton();
    // 14 frames, 0.233 s, take the new level past its opening freeze.
    scene.RunFrames(14);
    ASSERT_EQ(gc->currentLevel, 2);
    EXPECT_EQ(gc->levelMap->requirePin, 2);
    EXPECT_TRUE(gc->isInGame);

    gc->levelMap->Check();
    gc->levelMap->Check();
    RunSeconds(2.1);
    ASSERT_TRUE(WinShown());
    Log::Capture log;
    winPanel->OnNextLevelButton();  // level 3 is in the catalog but not in the scene yet
    scene.RunFrames(14);
    EXPECT_TRUE(log.Contains("level 3"));
    EXPECT_EQ(app->current, screen::comingsoon);
    EXPECT_FALSE(gc->isInGame);
    EXPECT_FALSE(gc->levelMap->node().activeSelf()) << "the last level is cleared away";
    // The two starts are levels 1 and 2. The refused level 3 adds none, and timeScale is 1
    // afterwards, so the refusal does not leave the game frozen.
    EXPECT_EQ(app->countGame, 2) << "nothing was started";
    EXPECT_EQ(scene.time().timeScale, 1);
}

TEST_F(LevelSpine, BrokenTemplatesAreReportedAndStillPlay) {
    struct Case {
        const char* what;
        LevelShape shape;
        const char* error;
    } cases[] = {
        {"no Dynamic", {.pins = 2, .dynamic = false}, "\"Dynamic\""},
        {"no Static", {.balls = 1, .statics = false}, "\"Static\""},
    };
    int n = 0;
    // Both maps are added before the first start, so one building of the lists finds them both.
    for (auto& c : cases) AddLevel(GameMode::Normal, c.shape);
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Capture log;
        LevelMap* map = Start(Catalog(GameMode::Normal, ++n));
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(log.Contains(c.error));
        ASSERT_NE(map->content.Get(), nullptr);
        // Child 0 is "Dynamic" even for the template that lacks one, so the clone is given the
        // node after the error is logged.
        EXPECT_EQ(map->content->GetChild(0)->name(), "Dynamic");
        EXPECT_TRUE(gc->isInGame);
    }
}

TEST_F(LevelSpine, AHolderWithFewerMapsGivesAShorterList) {
    AddLevel(GameMode::Time);
    AddLevel(GameMode::Time);
    Log::Capture log;
    generator->Init();
    EXPECT_EQ(generator->levelMaps[size_t(GameMode::Time)].size(), 2u);
    EXPECT_TRUE(log.Contains("Time has 2 of its 45 levels"));
    // The catalog knows level 3 but the holder has no map for it: the start is refused with a
    // logged message, and level 2 can still be started.
    EXPECT_FALSE(app->ActiveGame(Catalog(GameMode::Time, 3)));
    EXPECT_TRUE(log.Contains("no level map for Time level 3"));
    EXPECT_TRUE(app->ActiveGame(Catalog(GameMode::Time, 2)));
}

TEST_F(LevelSpine, ASkippedLevelFileLeavesAHoleNotAShift) {
    AddLevel(GameMode::Challenge, {.pins = 1});
    AddLevel(GameMode::Challenge, {.pins = 2});
    // The last argument is the level number, so the third map in the holder is level 4. Looking
    // maps up by position would start it as level 3.
    AddLevel(GameMode::Challenge, {.pins = 4}, 4);  // level 3's file was broken and left out
    generator->Init();
    Log::Capture log;
    EXPECT_FALSE(app->ActiveGame(Catalog(GameMode::Challenge, 3)));
    EXPECT_TRUE(log.Contains("no level map for Challenge level 3"));
    LevelMap* four = Start(Catalog(GameMode::Challenge, 4));
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->node().name(), "Level 4");
    EXPECT_EQ(four->requirePin, 4);
}

TEST_F(LevelSpine, SetUpLogsTheLevelAndTheSelectedMap) {
    AddLevel(GameMode::Challenge);
    // The capture has to be open before Start, as the lines are written during set-up. They are
    // matched by exact text, so rewording a log message breaks this test.
    Log::Capture log;
    Start(Catalog(GameMode::Challenge, 1));
    EXPECT_TRUE(log.Contains("Level: 1"));
    EXPECT_TRUE(log.Contains("Setselected level map!!! Challenge 1"));
    EXPECT_TRUE(log.Contains("S done!!!"));
    EXPECT_TRUE(log.Contains("\"event\":\"level_start\""));
}
