// The win and game-over panels over the real main scene: what they say, the stars that
// fill in, and buttons that act once their press has played.
#include "UiFixture.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "persistence/PrefInfo.h"
#include "ui/StarImgWinGame.h"

using namespace kegloop;
using kegloop::test::UiFlow;

namespace {

using WinPanelTest = UiFlow;
using GameOverPanelTest = UiFlow;

// Brings up the win and game-over panels through the fixture's Win and Lose, then checks their
// texts, stars, buttons and what was saved. StarsShown counts a star as filled when it is visible
// and its grey image is disabled, and the star tests read it after the animation or frame by
// frame. The button tests press through the pointer, give the press clip time to end, and look at
// which level is selected afterwards.
int StarsShown(WinGamePanel* win) {
    int n = 0;
    for (auto& s : win->stars)
        if (s && s->node().activeInHierarchy() && !s->fadedStar->enabled()) ++n;
    return n;
}

}  // namespace

TEST_F(WinPanelTest, StarsFillInOneByOneUpToTheStarsWon) {
    for (int stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        // Win has already run 2.2 s when it returns. The 2.5 s below are for the stars, which fill
        // in after the panel is up.
        Win(stars);
        ASSERT_TRUE(win->node().activeSelf());
        EXPECT_FALSE(hud->node().activeInHierarchy()) << "the panel covers the HUD";
        RunSeconds(2.5f);
        EXPECT_EQ(StarsShown(win), stars);
        // Indexes start at 0, so the first unearned star sits at index `stars`: with 2 won, index
        // 2 is the third star.
        for (size_t i = size_t(stars); i < win->stars.size(); ++i)
            EXPECT_TRUE(win->stars[i]->fadedStar->enabled()) << "star " << i + 1 << " stays grey";
        EXPECT_EQ(PrefInfo1::Instance->GetStar(1, GameMode::Normal), stars);
        // Puts the level back in play for the next pass, and the 20 frames take it past the start
        // freeze, as in the fixture's SetUp.
        win->OnClickReplayButton();
        Run(20);
    }
}

TEST_F(WinPanelTest, StarsComeInOneAfterAnother) {
    Win(3);
    int seen = 0;
    std::vector<int> counts;
    // Sampling each frame and storing only changes turns the animation into a sequence. Two stars
    // filling in the same frame would skip a number, and one turning grey again would add a lower
    // one. The limit of 150 frames (2.5 s) ends the loop if the third star never comes.
    for (int f = 0; f < 150 && seen < 3; ++f) {
        Run(1);
        int now = StarsShown(win);
        if (now != seen) counts.push_back(now);
        seen = now;
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

TEST_F(WinPanelTest, TextsOfTheWin) {
    Win(3);
    const auto& words = win->congrats;
    EXPECT_EQ(words, (std::vector<std::string>{"GOOD JOB", "NICE", "AWESOME", "CONGRATULATION", "COMPLETED",
                                               "YOU ROCK", "PERFECT"}));
    // The test does not fix which word comes up, so it accepts each one in the list.
    EXPECT_NE(std::find(words.begin(), words.end(), win->congratText->text), words.end());
    EXPECT_EQ(win->levelText->text, "LEVEL 1");
    EXPECT_EQ(win->nextText->text, "NEXT LEVEL");

    struct Case {
        GameMode mode;
        const char* title;
    } cases[] = {{GameMode::Normal, "LEVEL 4"},
                 {GameMode::Challenge, "HARDEST CHALLENGE\nLEVEL 4"},
                 {GameMode::Time, "HURRY UP! CHALLENGE\nLEVEL 4"},
                 {GameMode::Limit, "LIMIT CHALLENGE\nLEVEL 4"}};
    // LevelTitle needs no open panel, so the modes are checked without playing them. The three
    // challenge modes put their name on a line above the level, while the normal mode has the
    // level alone.
    for (const Case& c : cases) EXPECT_EQ(WinGamePanel::LevelTitle(LevelData(4, c.mode)), c.title);
}

TEST_F(WinPanelTest, NextButtonComesInAfterAMomentAndActsOnPress) {
    Win(3);
    engine::Node* next = win->nextLevelButton.Get();
    // Still hidden although Win has run its 2.2 s: the delay belongs to the panel, not to the win
    // timeline.
    EXPECT_FALSE(next->activeSelf());
    // 87 frames, just past the 84 that 1.4 s take.
    RunSeconds(1.45f);  // a win that pays coins holds the button back 1.4 s
    ASSERT_TRUE(next->activeInHierarchy());
    Press(next, false);  // no release: the press animation carries the action
    RunSeconds(0.5f);
    EXPECT_FALSE(win->node().activeSelf());
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
    EXPECT_TRUE(hud->node().activeInHierarchy());
    EXPECT_EQ(hud->levelText->text, "LEVEL 2");
}

TEST_F(WinPanelTest, ReplayButtonPlaysTheLevelAgain) {
    Win(2);
    Press(Find(win, "Card/Replay"));
    RunSeconds(0.5f);
    EXPECT_FALSE(win->node().activeSelf());
    EXPECT_EQ(gc->selectedLevelData, LevelData(1, GameMode::Normal));
    EXPECT_TRUE(gc->isInGame);
    // Map() asks the controller for its present map, so this reads the level after the restart.
    // Pin 0 means it begins again instead of resuming where the win left it.
    EXPECT_EQ(Map()->currentPin, 0);
}

TEST_F(WinPanelTest, OnlyItsButtonsTakeATap) {
    Win(3);
    // Waits until the next button is showing, so that the taps below miss a button that is there
    // and ready.
    RunSeconds(1.5f);
    ASSERT_TRUE(win->nextLevelButton->activeInHierarchy());
    Press(Find(win, "Card"));        // the card between its buttons
    Press(Find(win, "Card/Title"));
    // Press aims at a node's own position. Empty space has no node to name, so these taps take
    // screen coordinates.
    auto tap = [&](engine::Vec2 at) {  // the empty space under the card
        engine::Input::BeginFrame();
        engine::Input::Apply({engine::InputEvent::Type::PointerDown, at});
        scene.Frame(1.0 / 60);
        engine::Input::BeginFrame();
        engine::Input::Apply({engine::InputEvent::Type::PointerUp, at});
        scene.Frame(1.0 / 60);
    };
    tap({270, 930});
    tap({20, 500});
    RunSeconds(0.5f);
    EXPECT_TRUE(win->node().activeSelf());
    EXPECT_EQ(gc->selectedLevelData, LevelData(1, GameMode::Normal));
    // The counterpart to the taps above: the same panel does react to its button, so their lack of
    // effect came from where they landed.
    Press(win->nextLevelButton.Get());
    RunSeconds(0.5f);
    EXPECT_FALSE(win->node().activeSelf());
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
}

TEST_F(GameOverPanelTest, ShowsTheLevelAndReplaysOnPress) {
    Lose();
    ASSERT_TRUE(over->node().activeSelf());
    // Written "Level 1" here, while the win panel has "LEVEL 1". The comparison is case-sensitive.
    EXPECT_EQ(over->levelText->text, "Level 1");
    EXPECT_EQ(Text(Find(over, "Card/Scene/Failed")), "LEVEL FAILED");
    EXPECT_FALSE(hud->node().activeInHierarchy());
    Press(over->replayButton.Get(), false);
    RunSeconds(0.5f);
    EXPECT_FALSE(over->node().activeSelf());
    EXPECT_EQ(gc->selectedLevelData, LevelData(1, GameMode::Normal));
    EXPECT_TRUE(gc->isInGame);
}

TEST_F(GameOverPanelTest, RewardedSkipMarksTheLevelAndStartsTheNext) {
    PrefInfo1* prefs = PrefInfo1::Instance;
    Lose();
    // Capturing begins after the loss, so the counts below cover just the skip.
    engine::Log::Capture log;
    Press(over->skipButton.Get());
    RunSeconds(0.6f);
    EXPECT_EQ(log.Count("Ads: stand-in rewarded video"), 1);
    EXPECT_FALSE(over->node().activeSelf());
    EXPECT_EQ(prefs->GetStateLevel(1), 1);
    // The stored current level is the last one passed, so it stays one behind the selected level:
    // 1 is stored while level 2 starts.
    EXPECT_EQ(prefs->GetCurrentLevel(GameMode::Normal), 1);
    EXPECT_EQ(prefs->GetTotalSkipLevel(), 1);
    // Counted as the HUD's skip counts it.
    EXPECT_EQ(prefs->GetLevelFinished(GameMode::Normal), 1);
    EXPECT_FLOAT_EQ(PrefInfo::Get(PrefKey::PinProgress), 0.1f);
    EXPECT_EQ(log.Count("skip_level_001"), 1);
    EXPECT_EQ(gc->selectedLevelData, LevelData(2, GameMode::Normal));
}

TEST_F(GameOverPanelTest, VideoWithoutARewardLeavesThePanelOpen) {
    SetAdOutcome("skipped");
    Lose();
    Press(over->skipButton.Get());
    RunSeconds(0.6f);
    EXPECT_TRUE(over->node().activeSelf());
    // Both values are still 0, so the press alone stores nothing: the skip is recorded when the
    // reward arrives.
    EXPECT_EQ(PrefInfo1::Instance->GetStateLevel(1), 0);
    EXPECT_EQ(PrefInfo1::Instance->GetTotalSkipLevel(), 0);
}
