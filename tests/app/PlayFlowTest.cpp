// The real main scene played headless: level 1 won with its own solution, the win recorded,
// the win panel's tap leading to level 2.
#include <gtest/gtest.h>

#include "GameFixtureComponents.h"
#include "app/Controller.h"
#include "app/GameStart.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/LevelFiles.h"
#include "engine/core/Input.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/GameController.h"
#include "persistence/PrefInfo1.h"
#include "ui/WinGamePanel.h"

using namespace kegloop;

namespace {

// Solutions are written in world units but input is in screen pixels. The main camera comes with
// the scene, so this works only after StartGame().
engine::Vec2 Screen(engine::Vec2 w) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
}

// f picks the scripted events of this frame. The caller has to raise it by one each time, since a
// skipped number would lose its events.
void Frame(engine::Scene& scene, const engine::InputScript& script, uint64_t f) {
    engine::Input::BeginFrame();
    script.ApplyFrame(f);
    scene.Frame(1.0 / 60);
}

}  // namespace

TEST(PlayFlow, FirstLevelWonByItsSolutionLeadsToTheSecond) {
    test::RegisterAll();
    std::string dir = engine::DefaultContentDir();
    engine::Json json;
    engine::ContentProblem problem;
    engine::ContentProblems problems;
    engine::LevelSolution solution;
    ASSERT_TRUE(engine::ReadJsonFile(dir + "/levels/normal/001.json", "001.json", json, problem));
    // Without this content the test has nothing to play, so it is skipped and does not fail.
    if (!json.contains("solution") || !engine::FindLevelFiles(dir, "normal").size() ||
        engine::FindLevelFiles(dir, "normal").size() < 2)
        GTEST_SKIP() << "needs normal levels 1 and 2, level 1 with a solution";
    ASSERT_TRUE(engine::ParseSolution(json["solution"], "001.json", "/solution", solution, problems));

    engine::Scene scene;
    engine::Input::Reset();
    ASSERT_TRUE(StartGame(scene, {.level = "normal:1", .headless = true, .memoryPrefs = true}));
    engine::InputScript script;
    // The solution's frames count from the start of the level. That is why no frame runs between
    // StartGame() and the loop below: each one would make the swipes late.
    for (auto& s : solution.swipes) script.Swipe(uint64_t(s.frame), Screen(s.from), Screen(s.to), s.frames);
    for (auto& t : solution.taps) script.Tap(uint64_t(t.frame), Screen(t.at));

    WinGamePanel* win = Controller::Instance->winGamePanel.Get();  // asleep until first shown
    ASSERT_NE(win, nullptr);
    uint64_t f = 0;
    // The 200 frames beyond the solution's own leave time for the last pins and the win timeline.
    // The loop stops as soon as the panel is up.
    for (; f < uint64_t(solution.frames) + 200 && !win->node().activeSelf(); ++f) Frame(scene, script, f);
    ASSERT_TRUE(win->node().activeSelf()) << "level 1's solution did not win it";
    EXPECT_EQ(PrefInfo1::Instance->GetStar(1, GameMode::Normal), 3);
    EXPECT_EQ(PrefInfo1::Instance->GetStateLevel(1), 2);
    // The current level is the last one won, so 1 here means that level 2 is next.
    EXPECT_EQ(PrefInfo1::Instance->GetCurrentLevel(GameMode::Normal), 1);

    engine::InputScript tap;
    // The panel becomes active before its button does, so up to 120 more frames are given to it.
    for (int i = 0; i < 120 && !win->nextLevelButton->activeInHierarchy(); ++i, ++f) Frame(scene, script, f);
    auto* next = win->nextLevelButton->GetComponent<engine::RectTransform>();
    ASSERT_NE(next, nullptr);
    // The position is read outside a frame, so the layout is brought up to date first. Otherwise
    // the tap could land where the button used to be.
    next->UpdateLayout();
    // The tap is set one frame ahead of f, so the loop below is sure to reach it. The rest of its
    // 60 frames let the panel close and level 2 start.
    tap.Tap(f + 1, next->ScreenPosition());
    for (uint64_t end = f + 60; f < end; ++f) Frame(scene, tap, f);
    EXPECT_FALSE(win->node().activeSelf());
    GameController* gc = GameController::Instance;
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_TRUE(gc->isInGame);
    EXPECT_FALSE(gc->isWon);
    engine::Prefs::CloseMain();
}
