// Start-up: the level argument, the main scene with its level holders, the first level.
#include <gtest/gtest.h>

#include "GameFixtureComponents.h"
#include "app/Controller.h"
#include "app/GameStart.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/levels/GameController.h"

using namespace kegloop;
using engine::Log;
using engine::LogLevel;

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
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(GameStart, MainSceneStartsTheLevelAsked) {
    test::RegisterAll();
    engine::Scene scene;
    ASSERT_TRUE(StartGame(scene, {.contentDir = test::SpineContent(), .level = "time:1", .headless = true,
                                  .memoryPrefs = true}));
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
    engine::Prefs::CloseMain();
}

TEST(GameStart, ABrokenLevelFileIsReportedAndTheOthersPlay) {
    test::RegisterAll();
    engine::Scene scene;
    Log::Capture log;
    ASSERT_TRUE(StartGame(scene, {.contentDir = test::SpineContent(), .level = "time:2", .memoryPrefs = true}));
    EXPECT_TRUE(log.Contains("level time 2 skipped"));
    EXPECT_TRUE(log.Contains("no level map for Time level 2"));
    scene.RunFrames(2);
    EXPECT_FALSE(GameController::Instance->isInGame);
    ASSERT_TRUE(Controller::Instance->ActiveGame(CatalogLevel(LevelData(1, GameMode::Time))));
    scene.RunFrames(15);
    EXPECT_TRUE(GameController::Instance->isInGame);
    EXPECT_EQ(GameController::Instance->levelMap->node().name(), "Level 1");
    engine::Prefs::CloseMain();
}

TEST(GameStart, BadLevelArgumentStartsTheFirstLevel) {
    test::RegisterAll();
    engine::Scene scene;
    Log::Capture log;
    ASSERT_TRUE(StartGame(scene, {.contentDir = test::SpineContent(), .level = "time:99", .memoryPrefs = true}));
    EXPECT_TRUE(log.Contains("--level time:99"));
    scene.RunFrames(2);
    EXPECT_EQ(GameController::Instance->selectedLevelData, LevelData(1, GameMode::Normal));
    engine::Prefs::CloseMain();
}

TEST(GameStart, MissingMainSceneFailsCleanly) {
    test::RegisterAll();
    engine::Scene scene;
    Log::Capture log;
    EXPECT_FALSE(StartGame(scene, {.contentDir = std::string(KEGLOOP_FIXTURES) + "/no-such-content", .memoryPrefs = true}));
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    engine::Prefs::CloseMain();
}
