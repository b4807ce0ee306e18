// UI automation: tap targets as written on the command line, which node a target names
// (visible, interactive, on top; the N-th in the UI tree's order), and the flow a player
// would take from the home screen through two levels, driven by --tap and --autoplay in
// the real application loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "GameFixtureComponents.h"
#include "GameRun.h"
#include "app/Controller.h"
#include "app/GameStart.h"
#include "app/UiAutomation.h"
#include "app/framework/PressAnimatedButton.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/GameController.h"
#include "persistence/PrefInfo1.h"

using namespace kegloop;

// Checks tap automation at three depths: the parser on its own, the node search on a small
// hand-built scene, and whole runs of the game. ParseTapTarget turns a text into a name, an index
// and a frame, and FindTapTarget takes that result together with a scene and gives back a node or
// null. The flow tests judge a run by what it logged, in part also by its exit code, so the
// Log::Capture has to exist before Play. Each run is followed by Prefs::CloseMain, which lets the
// coin test open the same save folder itself.
TEST(UiAutomation, TapTargetsAsWritten) {
    struct Case {
        const char* text;
        bool ok;
        const char* target;
        // Without "#" the index is 1 and without "@" the frame is -1: "Skip@120" gives 1 and 120,
        // "LevelButton#2@30" gives 2 and 30. In the refused rows these fields are fillers that the
        // loop never compares.
        int index, frame;
    } cases[] = {
        {"NextLevelWin", true, "NextLevelWin", 1, -1}, {"LevelButton#3", true, "LevelButton", 3, -1},
        {"Skip@120", true, "Skip", 1, 120},            {"LevelButton#2@30", true, "LevelButton", 2, 30},
        {"", false, "", 0, 0},                        {"#2", false, "", 0, 0},
        {"Skip@", false, "", 0, 0},                   {"Skip@x", false, "", 0, 0},
        {"Skip#0", false, "", 0, 0},                  {"Skip@-1", false, "", 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto t = ParseTapTarget(c.text, why);
        // Past this line t and c.ok agree, so the branch below sees exactly the refused rows, and
        // each of them must also have given a reason in why.
        ASSERT_EQ(bool(t), c.ok);
        if (!t) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(t->target, c.target);
        EXPECT_EQ(t->index, c.index);
        EXPECT_EQ(t->frame, c.frame);
    }
}

namespace {

// The position is an offset from the parent's centre. Siblings keep the order in which they are
// added, so the order of AddButton calls decides which node is "#1" and which is "#2". ButtonAnim
// carries the interactable flag and is also the type name searched for below.
engine::Node* AddButton(engine::Scene& scene, engine::Node* parent, const char* name, engine::Vec2 at) {
    engine::Node* n = scene.CreateNode(name, parent);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->SetAnchorAndSize({0.5f, 0.5f}, {200, 200});
    rt->SetAnchoredPosition(at);
    n->AddComponent<engine::Image>();
    n->AddComponent<ButtonAnim>();
    return n;
}

}  // namespace

TEST(UiAutomation, TargetIsTheNthVisibleInteractiveMatchInTreeOrder) {
    test::RegisterAll();
    // Input is static state shared by all tests in the process, so it is reset before this test
    // sets its own screen size.
    engine::Input::Reset();
    engine::Input::SetScreenSize({540, 960});
    engine::Scene scene;
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Three nodes share one name and are created one after the other, so only the index can tell
    // them apart.
    engine::Node* a = AddButton(scene, canvas, "Pick", {-300, 500});
    engine::Node* b = AddButton(scene, canvas, "Pick", {0, 500});
    engine::Node* c = AddButton(scene, canvas, "Pick", {300, 500});
    engine::Node* hidden = AddButton(scene, canvas, "Hidden", {0, 0});
    hidden->SetActive(false);
    engine::Node* off = AddButton(scene, canvas, "Off", {0, -300});
    off->GetComponent<ButtonAnim>()->interactable = false;
    // A shade over the lower half covers whatever lies below it.
    engine::Node* shade = scene.CreateNode("Shade", canvas);
    auto* shadeRect = shade->AddComponent<engine::RectTransform>();
    shadeRect->anchorMin = {0, 0};
    shadeRect->anchorMax = {1, 0.4f};
    // With a zero sizeDelta the rectangle is the anchor box itself: the full width and the bottom
    // 40 % of the canvas, whatever size the canvas has.
    shadeRect->sizeDelta = {0, 0};
    shade->AddComponent<engine::Image>();
    engine::Node* under = AddButton(scene, canvas, "Under", {0, -700});
    under->SetSiblingIndex(0);  // drawn first, so below the shade
    scene.RunFrames(1);

    // The parse result is dereferenced unchecked, so find takes well-formed texts only.
    auto find = [&](const char* text) {
        std::string why;
        return FindTapTarget(scene, *ParseTapTarget(text, why));
    };
    EXPECT_EQ(find("Pick"), a);
    EXPECT_EQ(find("Pick#2"), b);
    EXPECT_EQ(find("Pick#3"), c);
    // An index past the last match finds nothing; it does not fall back to the last node.
    EXPECT_EQ(find("Pick#4"), nullptr);
    // "Under" also has a ButtonAnim and stands first among the siblings, so getting a here shows
    // that a covered node is passed over and does not use up an index.
    EXPECT_EQ(find("ButtonAnim"), a) << "a component type names its nodes too";
    EXPECT_EQ(find("Hidden"), nullptr);
    EXPECT_EQ(find("Off"), nullptr);
    EXPECT_EQ(find("Under"), nullptr);
    EXPECT_EQ(find("Nowhere"), nullptr);
}

using test::GameRun;

TEST(UiAutomation, HomeToPlayToWinToNextToLevelTwo) {
    test::RegisterAll();
    engine::Log::Capture log;
    GameRun run;
    // The list holds just the two taps and autoplay plays the levels, so the NextLevelWin tap can
    // land only after level 1 has been won.
    run.Play({"ButtonPlayNow", "NextLevelWin"}, true, 1500);
    engine::Prefs::CloseMain();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(log.Count("tap: ButtonPlayNow"), 1);
    EXPECT_EQ(log.Count("autoplay: Normal 1 plays"), 1);
    EXPECT_EQ(log.Count("Normal level 1 won with 3 stars"), 1);
    EXPECT_EQ(log.Count("tap: NextLevelWin"), 1);
    EXPECT_EQ(log.Count("autoplay: Normal 2 plays"), 1);
    EXPECT_EQ(log.Count("Normal level 2 won with 3 stars"), 1) << "level 2 comes from the win panel's next button";
    // A tap still waiting when the run ends leaves such a line, so zero means both targets were
    // found.
    EXPECT_EQ(log.Count("tap: no visible"), 0);
}

TEST(UiAutomation, ThePauseButtonHoldsTheLevelSoItsSolutionCannotWin) {
    test::RegisterAll();
    engine::Log::Capture log;
    GameRun run;
    run.Play({"ButtonPlayNow", "PauseButton"}, true, 1500);
    engine::Prefs::CloseMain();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(log.Count("tap: PauseButton"), 1);
    // Autoplay must have begun the level, otherwise the missing win below would prove nothing
    // about the pause.
    EXPECT_EQ(log.Count("autoplay: Normal 1 plays"), 1);
    EXPECT_EQ(log.Count("Normal level 1 won"), 0) << "the clock stood still";
}

TEST(UiAutomation, ATargetThatNeverAppearsIsLoggedAtExit) {
    test::RegisterAll();
    engine::Log::Capture log;
    GameRun run;
    // Taps form a queue: the first goes through, the second never finds its node, and the third is
    // held up behind it. Both of those are reported at the end.
    run.Play({"ButtonPlayNow", "NoSuchButton", "NextLevelWin"}, false, 120);
    engine::Prefs::CloseMain();
    EXPECT_EQ(log.Count("tap: ButtonPlayNow"), 1);
    EXPECT_EQ(log.Count("tap: no visible NoSuchButton"), 1);
    EXPECT_EQ(log.Count("tap: no visible NextLevelWin"), 1) << "later taps wait for the one before";
}

// Coins for new stars land in the save: a first three-star win pays 15, the same win again
// pays nothing.
TEST(UiAutomation, WinningLevelOneTwicePaysFifteenCoinsOnce) {
    test::RegisterAll();
    // One folder per run: other checkouts may run this test at the same time.
    std::string dir = ::testing::TempDir() + "kegloop_coin_flow_" + std::to_string(::getpid());
    // Process ids come round again, and a save left by an earlier run would make the first win
    // here pay nothing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);  // the game opens its save in a folder that exists
    for (int run = 1; run <= 2; ++run) {
        // A new capture for each run starts the counts at zero, so the first run's win is not
        // counted again in the second.
        engine::Log::Capture log;
        GameRun game;
        game.dataDir = dir;
        if (run == 2) game.level = "normal:1";  // the play button would now start level 2
        game.Play(run == 1 ? std::vector<std::string>{"ButtonPlayNow"} : std::vector<std::string>{}, true, 700);
        // The game's save is closed before Prefs::Open below reads the same folder.
        engine::Prefs::CloseMain();
        EXPECT_EQ(log.Count("Normal level 1 won with 3 stars"), 1) << "run " << run;
        EXPECT_EQ(log.Count(run == 1 ? "EarnedCoin: 15" : "EarnedCoin: 0"), 1) << "run " << run;
        // The balance is read back from the folder and not from the game's memory: 15 after the
        // first run, and 15 + 0 after the second.
        auto prefs = engine::Prefs::Open(dir);
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->GetInt("Coin"), 15) << "after run " << run;
    }
    std::filesystem::remove_all(dir);
}
