// Start-up: the level argument, the main scene with its level holders, the first level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameFixtureComponents.h"
#include "app/Controller.h"
#include "app/GameStart.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/levels/GameController.h"
#include "ui/WinGamePanel.h"

using namespace kegloop;
using engine::Log;
using engine::LogLevel;

// Either case is accepted for the mode ("Time:45"), but the number has to be whole and inside the
// mode's range: limit ends at 30, so 31 is refused. 99999999999 does not fit a 32-bit int and must
// be refused, not wrapped to some other level.
TEST(GameStart, LevelArgumentNamesAModeAndALevelOfIt) {
    struct Case {
        const char* text;
        int level;  // 0: refused
        GameMode mode;
    } cases[] = {
        {"normal:1", 1, GameMode::Normal},   {"challenge:3", 3, GameMode::Challenge},
        {"Time:45", 45, GameMode::Time},     {"limit:30", 30, GameMode::Limit},
        {"limit:31", 0, {}},                 {"normal:0", 0, {}},
        {"normal:", 0, {}},                  {"normal", 0, {}},
        {"hard:2", 0, {}},                   {"normal:-1", 0, {}},
        {"normal:1x", 0, {}},                {"normal:99999999999", 0, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto l = ParseLevelArg(c.text, why);
        EXPECT_EQ(bool(l), c.level != 0);
        if (l) {
            EXPECT_EQ(l->level, c.level);
            EXPECT_EQ(l->mode, c.mode);
        } else {
            // A refusal has to come with a reason, since that text is all the caller can show.
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(GameStart, MainSceneStartsTheLevelAsked) {
    test::RegisterAll();
    engine::Scene scene;
    ASSERT_TRUE(StartGame(scene, {.contentDir = test::SpineContent(), .level = "time:1", .headless = true,
                                  .memoryPrefs = true}));
    // The level is not expected to be in play as soon as StartGame() returns, so some frames run
    // before its state is read.
    scene.RunFrames(15);
    GameController* gc = GameController::Instance;
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->selectedLevelData, LevelData(1, GameMode::Time));
    EXPECT_TRUE(gc->isInGame);
    EXPECT_TRUE(gc->node().activeSelf());
    ASSERT_NE(gc->levelMap.Get(), nullptr);
    EXPECT_EQ(gc->levelMap->requirePin, 1);
    EXPECT_EQ(gc->levelMap->node().name(), "Level 1");
    EXPECT_NE(gc->selectedLevelData.next, nullptr);  // the catalog's own entry
    // These tests have no fixture to clean up after them, so each one closes the global prefs
    // itself.
    engine::Prefs::CloseMain();
}

TEST(GameStart, ABrokenLevelFileIsReportedAndTheOthersPlay) {
    test::RegisterAll();
    engine::Scene scene;
    Log::Capture log;
    ASSERT_TRUE(StartGame(scene, {.contentDir = test::SpineContent(), .level = "time:2", .memoryPrefs = true}));
    // The broken file is reported twice: once when the levels are loaded and it is left out, and
    // again when the start asks for its map. Neither makes StartGame() fail.
    EXPECT_TRUE(log.Contains("level time 2 skipped"));
    EXPECT_TRUE(log.Contains("no level map for Time level 2"));
    scene.RunFrames(2);
    EXPECT_FALSE(GameController::Instance->isInGame);
    // The same running game is then asked for a level whose file is good, which shows that the
    // failed start left nothing behind to block it.
    ASSERT_TRUE(Controller::Instance->ActiveGame(CatalogLevel(LevelData(1, GameMode::Time))));
    scene.RunFrames(15);
    EXPECT_TRUE(GameController::Instance->isInGame);
    EXPECT_EQ(GameController::Instance->levelMap->node().name(), "Level 1");
    engine::Prefs::CloseMain();
}

TEST(GameStart, BadLevelArgumentStaysOnTheHomeScreen) {
    test::RegisterAll();
    engine::Scene scene;
    Log::Capture log;
    // An argument that names no level is reported with its own text and then dropped. The game
    // still starts, as if no level had been asked for.
    ASSERT_TRUE(StartGame(scene, {.contentDir = test::SpineContent(), .level = "time:99", .memoryPrefs = true}));
    EXPECT_TRUE(log.Contains("--level time:99"));
    scene.RunFrames(2);
    EXPECT_EQ(Controller::Instance->current, screen::home);
    EXPECT_FALSE(GameController::Instance->isInGame);
    EXPECT_EQ(Controller::Instance->countGame, 0);
    engine::Prefs::CloseMain();
}

TEST(GameStart, MissingMainSceneFailsCleanly) {
    test::RegisterAll();
    engine::Scene scene;
    Log::Capture log;
    // Unlike a bad level, a missing main scene leaves nothing to run, so here the start itself
    // returns false.
    EXPECT_FALSE(StartGame(scene, {.contentDir = std::string(KEGLOOP_FIXTURES) + "/no-such-content", .memoryPrefs = true}));
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    engine::Prefs::CloseMain();
}

TEST(GameStart, ABadRemoteConfigurationIsReportedAndTheGamePlaysOn) {
    test::RegisterAll();
    // The process id in the name keeps test runs going on at the same time from writing to each
    // other's file.
    auto file = std::filesystem::temp_directory_path() / ("kegloop-bad-remote-" + std::to_string(::getpid()) + ".json");
    // The first text cannot be parsed at all. The second is valid JSON whose values have the wrong
    // types, so it gets past the parser and has to be refused key by key.
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"not JSON", "<html>502 Bad Gateway</html>"},
        {"wrong types", R"({"CheckAdEnable": "yes", "AdSetting_level": [6, 20], "ads_inter_allow_wingame": 0.5})"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // StartGame() reads the file.
        std::ofstream(file) << c.text;
        ::setenv("KEGLOOP_REMOTE_CONFIG", file.c_str(), 1);
        {
            // The inner block destroys the scene and the capture before the variable is unset and
            // the prefs are closed, so the next case starts from nothing.
            engine::Scene scene;
            Log::Capture log;
            ASSERT_TRUE(StartGame(scene, {.contentDir = test::SpineContent(), .level = "normal:2", .headless = true,
                                          .memoryPrefs = true}));
            scene.RunFrames(15);
            EXPECT_GE(log.Count(LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains(file.filename().string()));
            // The save is new and in memory, so a key found here could only have come from the bad
            // configuration.
            auto& prefs = engine::Prefs::Main();
            for (const char* key : {"CheckAdEnable", "AdSetting_level", "ads_inter_allow_wingame"})
                EXPECT_FALSE(prefs.HasKey(key)) << key;
            GameController* gc = GameController::Instance;
            ASSERT_TRUE(gc->isInGame);
            scene.RunFrames(200);  // normal 2 wins by itself after half a second
            EXPECT_TRUE(Controller::Instance->winGamePanel->node().activeSelf());
        }
        ::unsetenv("KEGLOOP_REMOTE_CONFIG");
        engine::Prefs::CloseMain();
    }
    // Both cases write to the same file, so it is removed after the loop.
    std::filesystem::remove(file);
}
