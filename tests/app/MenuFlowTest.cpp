// The menus as a player goes through them, driven by --tap and --autoplay in the real
// application loop: home -> chapters -> chapter 1 -> a level.
#include <gtest/gtest.h>

#include "GameFixtureComponents.h"
#include "GameRun.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

using namespace kegloop;
using test::GameRun;

TEST(MenuFlow, ChapterOneLevelOnePlaysFromTheMenus) {
    test::RegisterAll();
    engine::Log::Capture log;
    GameRun run;
    // A bare name taps the first such button, and "#3" the third. The 900 frames have to cover the
    // menus and the whole level.
    run.Play({"SelectChapter", "ChapterButton", "LevelButton"}, true, 900);
    engine::Prefs::CloseMain();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(log.Count("tap: LevelButton"), 1);
    EXPECT_EQ(log.Count("autoplay: Normal 1 plays"), 1);
    EXPECT_EQ(log.Count("Normal level 1 won with 3 stars"), 1);
    // No tap missed its button, so the level was reached by way of each menu.
    EXPECT_EQ(log.Count("tap: no visible"), 0);
}

TEST(MenuFlow, LevelThreeIsLockedOnAFreshInstallAndPlaysInTestMode) {
    test::RegisterAll();
    {
        // The block ends this capture before the second run, whose log must not hold the lock
        // message of the first.
        engine::Log::Capture log;
        GameRun run;
        run.Play({"SelectChapter", "ChapterButton", "LevelButton#3"}, true, 300);
        // Each run keeps its save in memory, and closing it here makes the next run a fresh
        // install again.
        engine::Prefs::CloseMain();
        EXPECT_EQ(log.Count("tap: LevelButton#3"), 1);
        EXPECT_EQ(log.Count("LevelLock!!!"), 1);
        EXPECT_EQ(log.Count("autoplay: Normal 3 plays"), 0);
    }
    engine::Log::Capture log;
    GameRun run;
    run.testMode = true;
    run.Play({"SelectChapter", "ChapterButton", "LevelButton#3"}, true, 300);
    engine::Prefs::CloseMain();
    EXPECT_EQ(log.Count("LevelLock!!!"), 0);
    EXPECT_EQ(log.Count("autoplay: Normal 3 plays"), 1);
}

TEST(MenuFlow, AFreshInstallCannotOpenChapterTwo) {
    test::RegisterAll();
    engine::Log::Capture log;
    GameRun run;
    run.Play({"SelectChapter", "ChapterButton#2", "LevelButton"}, false, 200);
    engine::Prefs::CloseMain();
    // "LevelLock!!!" contains this text as well, so a count of 1 also rules out a locked level
    // button.
    EXPECT_EQ(log.Count("Lock!!!"), 1);
    // The third tap is meant to find nothing.
    EXPECT_EQ(log.Count("tap: no visible LevelButton"), 1) << "the level menu stays closed";
}

TEST(MenuFlow, ALockedChallengeShowsItsLockAndStartsNothing) {
    test::RegisterAll();
    engine::Log::Capture log;
    GameRun run;
    run.Play({"Challenges", "ModeButton#2"}, true, 200);
    engine::Prefs::CloseMain();
    EXPECT_EQ(log.Count("tap: ModeButton#2"), 1);
    EXPECT_EQ(log.Count("PLAY CHALLENGE"), 0);
    // Autoplay is on and logs a line with this word for a level it plays, so 0 covers every mode
    // and level.
    EXPECT_EQ(log.Count("plays"), 0) << "no level started";
}
