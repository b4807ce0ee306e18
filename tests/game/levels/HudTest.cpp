// The HUD during an attempt: the title, the pin count that follows the knocks, the ball
// icons, the replay button and the rewarded skip.
#include "ui/UiFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/render/Camera.h"
#include "game/levels/BallUIController.h"
#include "game/content/HudBand.h"
#include "game/objects/BowlingBall.h"
#include "persistence/PrefInfo.h"

using namespace kegloop;
using kegloop::test::UiFlow;

namespace {

using HudTest = UiFlow;

// Collects the direct children that are active and carry a BallUIController, in child order, so
// the last element is the last icon of the row. Inactive children are left out.
std::vector<engine::Node*> ShownBallIcons(engine::Node* holder) {
    std::vector<engine::Node*> out;
    for (auto& c : holder->children())
        if (c->activeSelf() && c->GetComponent<BallUIController>()) out.push_back(c.get());
    return out;
}

}  // namespace

TEST_F(HudTest, TitleAndPinCountFollowTheAttempt) {
    ASSERT_TRUE(hud->node().activeInHierarchy());
    EXPECT_EQ(hud->levelText->text, "LEVEL 1");
    int need = Map()->requirePin;
    // With a single required pin the first knock would already finish the level, and the step from
    // 1 to the full count could not be seen.
    ASSERT_GT(need, 1);
    EXPECT_EQ(hud->pinText->text, "0/" + std::to_string(need));

    // Calling Check directly counts a knock without any physics; the label is read after a frame
    // has run.
    Map()->Check();
    Run(1);
    EXPECT_EQ(hud->pinText->text, "1/" + std::to_string(need));
    for (int i = 1; i < need; ++i) Map()->Check();
    Run(1);
    EXPECT_EQ(hud->pinText->text, std::to_string(need) + "/" + std::to_string(need));

    // A new attempt starts the count again.
    RunSeconds(2.2f);
    // The wait before this lets the win sequence, set off by the last knock, play out before its
    // panel is used.
    win->OnClickReplayButton();
    Run(20);
    EXPECT_TRUE(hud->node().activeInHierarchy());
    EXPECT_EQ(hud->pinText->text, "0/" + std::to_string(need));
}

TEST_F(HudTest, OneBallIconPerBallComingInOneAfterAnotherAndDimmedWhenItDies) {
    std::vector<engine::Node*> icons = ShownBallIcons(hud->ballHolder.Get());
    ASSERT_EQ(int(icons.size()), Map()->totalBall);
    ASSERT_GE(icons.size(), 1u);
    EXPECT_FLOAT_EQ(icons[0]->localScale().x, 1.0f) << "the entrance has played";

    std::vector<BowlingBall*> balls;
    Map()->content->GetComponentsInChildren(balls);
    ASSERT_FALSE(balls.empty());
    // One ball is reported dead, and the icon checked is the last of the row, whichever ball it
    // was: icons are used up from the end.
    Map()->CheckBallFalling(balls[0]);
    Run(1);
    auto* last = icons.back()->GetComponent<engine::Image>();
    EXPECT_LT(last->color.a, 1.0f) << "a dead ball's icon is dimmed";
}

TEST_F(HudTest, BallIconsChainTheirEntrances) {
    // Three icons from the template: the first starts, each start hands on to the next.
    engine::Node* holder = hud->ballHolder.Get();
    std::vector<BallUIController*> chain;
    for (int i = 0; i < 3; ++i) {
        engine::Node* n = scene.Instantiate(hud->ballIcon.Get(), holder);
        n->SetActive(true);
        chain.push_back(n->GetComponent<BallUIController>());
    }
    // The links are set by hand before anything starts; the third icon gets none, so the chain
    // ends there.
    chain[0]->nextBall = &chain[1]->node();
    chain[1]->nextBall = &chain[2]->node();
    // After this frame the icons are at scale 0 and stay there, since an entrance needs Activate
    // or a hand-over from the icon before.
    Run(1);
    for (auto* b : chain) EXPECT_FLOAT_EQ(b->node().localScale().x, 0.0f);
    chain[0]->Activate();
    Run(9);  // the first pop hands on near its end, so the last has not started yet
    EXPECT_NEAR(chain[0]->node().localScale().x, 1.0f, 0.1f);
    EXPECT_GT(chain[1]->node().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(chain[2]->node().localScale().x, 0.0f);
    // Together with the 9 frames above, 39 frames are enough for all three entrances, because each
    // begins before the previous one has ended.
    Run(30);
    for (auto* b : chain) EXPECT_FLOAT_EQ(b->node().localScale().x, 1.0f);
}

TEST_F(HudTest, ReplayButtonRestartsTheLevelOnPressWithoutARelease) {
    Map()->Check();
    Run(1);
    // The false leaves the pointer down, so the restart has to come from the press itself.
    Press(hud->replayBtn.Get(), false);
    RunSeconds(0.5f);
    EXPECT_EQ(gc->selectedLevelData, LevelData(1, GameMode::Normal));
    EXPECT_EQ(Map()->currentPin, 0) << "a fresh attempt";
    // Ends the press that is still held. The new input frame is begun before the event is applied,
    // and a scene frame then lets the UI see the release.
    engine::Input::BeginFrame();
    engine::Input::Apply({engine::InputEvent::Type::PointerUp, {0, 0}});
    scene.Frame(1.0 / 60);
}

TEST_F(HudTest, SkipShowsOneVideoForTwoPressesThenGrantsTheLevel) {
    engine::Log::Capture log;
    engine::Node* skip = hud->buttons[0].Get();
    Press(skip);
    // Must be swallowed: the log below has to show one video, and the level may be granted only
    // once.
    Press(skip);  // during the press animation
    RunSeconds(1);
    EXPECT_EQ(log.Count("Ads: stand-in rewarded video"), 1);
    EXPECT_TRUE(log.Contains("skip_level_001"));
    PrefInfo1* prefs = PrefInfo1::Instance;
    // A skip is recorded as state 1 and counts the level as finished, yet gives no stars; the pin
    // progress moves by 0.1 and play goes on with level 2.
    EXPECT_EQ(prefs->GetStateLevel(1), 1) << "skipped";
    EXPECT_EQ(prefs->GetTotalSkipLevel(), 1);
    EXPECT_EQ(prefs->GetLevelFinished(GameMode::Normal), 1);
    EXPECT_EQ(prefs->GetCurrentLevel(GameMode::Normal), 1);
    EXPECT_EQ(prefs->GetStar(1, GameMode::Normal), 0) << "no stars for a skip";
    EXPECT_NEAR(PrefInfo::Get(PrefKey::PinProgress), 0.1f, 1e-6f);
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_FALSE(gc->isWaiting);
}

TEST_F(HudTest, SkipOfALevelWithStarsDoesNotCountItFinishedAgain) {
    // Sets up a level already won with two stars and counted once, so another increment by the
    // skip would show as 2.
    PrefInfo1::Instance->SetStarOfLevel(1, 2, GameMode::Normal);
    PrefInfo1::Instance->IncreaseLevelFinished(GameMode::Normal);
    hud->SkipLevelIngame();
    RunSeconds(0.5f);
    EXPECT_EQ(PrefInfo1::Instance->GetLevelFinished(GameMode::Normal), 1);
    EXPECT_EQ(PrefInfo1::Instance->GetStateLevel(1), 1);
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
}

TEST_F(HudTest, RefusedVideoLeavesTheAttemptAndAWinMeanwhileStillCompletes) {
    // With no video at all ("nofill") the offline reward panel answers instead (MenuTest).
    for (const char* outcome : {"skipped", "failed"}) {
        SCOPED_TRACE(outcome);
        SetAdOutcome(outcome);
        hud->SkipLevelIngame();
        // The flag goes up inside the call, before any frame runs, so whatever happens in the same
        // frame already sees the wait.
        EXPECT_TRUE(gc->isWaiting);
        RunSeconds(0.3f);
        // Both outcomes run in the same attempt, so the first has to clear the flag and leave
        // level 1 selected for the second to begin from the same state.
        EXPECT_FALSE(gc->isWaiting);
        EXPECT_EQ(gc->selectedLevelData, LevelData(1, GameMode::Normal));
        EXPECT_EQ(PrefInfo1::Instance->GetStateLevel(1), 0);
    }
    // A win while the video is open waits for it, then runs its timeline.
    SetAdOutcome("skipped");
    hud->SkipLevelIngame();
    // The win arrives while the flag is still up. The refused video grants nothing, so the panel
    // can appear only if the win was kept and resumed; 2.4 seconds cover both the video and the
    // win timeline.
    gc->OnFinished(Map(), 3, false);
    RunSeconds(2.4f);
    EXPECT_TRUE(win->node().activeSelf());
}

TEST_F(HudTest, StandsAsideWhileTheStandInVideoPlays) {
    std::vector<DesktopAdSource*> sources;
    for (auto& top : scene.root().children()) top->GetComponentsInChildren(sources, true);
    for (DesktopAdSource* s : sources) {
        s->headless = false;  // the on-screen stand-in, with its countdown
        // With a countdown of 1 second, the check at 0.5 seconds falls inside the video and the
        // one at 2 seconds after it.
        s->countdownSeconds = 1;
    }
    auto* canvas = hud->GetComponent<engine::Canvas>();
    hud->SkipLevelIngame();
    RunSeconds(0.5f);
    EXPECT_FALSE(canvas->enabled()) << "the video is drawn under the canvas";
    RunSeconds(1.5f);
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_TRUE(canvas->enabled());
}

// The number is padded to three digits but never cut: 7 becomes 007, while 1200 keeps its four.
TEST(HudText, SkipEventNamesCarryAtLeastThreeDigits) {
    struct Case {
        int level;
        const char* name;
    } cases[] = {{7, "skip_level_007"}, {45, "skip_level_045"}, {150, "skip_level_150"}, {1200, "skip_level_1200"}};
    for (const Case& c : cases) EXPECT_EQ(GameUI::SkipEventName(c.level), c.name);
}

// White on the yellow fill lost its first digit: the count sits beside the bar, on the chip.
TEST_F(HudTest, ThePinBarsCountSitsBesideItsFill) {
    engine::Node* progress = Find(hud->node(), "Progress");
    ASSERT_NE(progress, nullptr);
    // Gives the horizontal span of a node in screen pixels. Layout is updated first so the
    // rectangle is current, and the two corners are sorted because a transform may mirror them.
    auto screenRect = [](engine::Node* n) {
        auto* rt = n->GetComponent<engine::RectTransform>();
        rt->UpdateLayout();
        engine::Vec2 a = rt->toScreen().Apply(rt->rectMin());
        engine::Vec2 b = rt->toScreen().Apply(rt->rectMin() + rt->rectSize());
        return std::pair{std::min(a.x, b.x), std::max(a.x, b.x)};
    };
    auto [barFrom, barTo] = screenRect(Find(*progress, "Fill"));
    auto [textFrom, textTo] = screenRect(Find(*progress, "Text"));
    // Either side of the bar will do, and touching edges count as beside.
    EXPECT_TRUE(textFrom >= barTo || textTo <= barFrom) << "bar " << barFrom << ".." << barTo << ", count " << textFrom
                                                        << ".." << textTo;
}

// Levels keep the bands under the top buttons free; the bands must cover the buttons on
// every screen shape from a tall phone to a tablet.
TEST_F(HudTest, TheTopButtonsLieInsideTheBandsLevelsKeepFree) {
    struct Button {
        engine::Node* node;
        std::string under;
    } buttons[] = {{hud->replayBtn.Get(), "the replay button"},
                   {Find(hud->node(), "Pause"), "the pause button"},
                   {Find(hud->node(), "Skip"), "the skip button"}};
    for (engine::Vec2 screen : {engine::Vec2{540, 960}, engine::Vec2{540, 1170}, engine::Vec2{768, 1024},
                                engine::Vec2{1080, 2400}, engine::Vec2{600, 800}, engine::Vec2{640, 960}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        engine::Input::SetScreenSize(screen);
        // The frames let the layout and the camera follow the new screen size before positions are
        // read.
        Run(2);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        for (const Button& b : buttons) {
            ASSERT_NE(b.node, nullptr);
            SCOPED_TRACE(b.under);
            auto* rt = b.node->GetComponent<engine::RectTransform>();
            rt->UpdateLayout();
            engine::Vec2 px0 = rt->toScreen().Apply(rt->rectMin());
            engine::Vec2 px1 = rt->toScreen().Apply(rt->rectMin() + rt->rectSize());
            engine::Vec2 w0 = cam->ScreenToWorldPoint({px0.x, px0.y, 10}).xy();
            engine::Vec2 w1 = cam->ScreenToWorldPoint({px1.x, px1.y, 10}).xy();
            // Sorted on each axis, since screen and world axes may run in opposite directions and
            // swap the corners.
            engine::Vec2 lo{std::min(w0.x, w1.x), std::min(w0.y, w1.y)}, hi{std::max(w0.x, w1.x), std::max(w0.y, w1.y)};
            // A button passes when one area with its own name contains it whole; lying in the area
            // of another button, or being spread over two areas, does not count.
            bool covered = false;
            for (const HudBand::Area& a : HudBand::kAreas)
                covered = covered || (b.under == a.under && lo.x >= a.min.x && hi.x <= a.max.x && lo.y >= a.min.y &&
                                      hi.y <= a.max.y);
            EXPECT_TRUE(covered) << "the button spans (" << lo.x << ", " << lo.y << ")..(" << hi.x << ", " << hi.y << ")";
        }
    }
    // The screen size is set through a static call and is not tied to this scene, so the usual
    // size is put back for the tests that follow.
    engine::Input::SetScreenSize({540, 960});
}
