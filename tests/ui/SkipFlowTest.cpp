// A lost level skipped from the game-over panel through the desktop's stand-in video, its
// outcome set as a player's run sets it (KEGLOOP_AD_OUTCOME): a finished video moves on to
// the next level, a skipped one leaves the panel and the level as they were.
#include <stdlib.h>

#include "UiFixture.h"

using namespace kegloop;

namespace {

class SkipFlow : public kegloop::test::UiFlow, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        setenv("KEGLOOP_AD_OUTCOME", GetParam(), 1);
        UiFlow::SetUp();
    }
    void TearDown() override {
        unsetenv("KEGLOOP_AD_OUTCOME");
        UiFlow::TearDown();
    }
};

}  // namespace

TEST_P(SkipFlow, ALostLevelSkippedThroughTheVideo) {
    const bool finished = std::string(GetParam()) == "finished";
    Lose();
    ASSERT_TRUE(over->node().activeSelf());
    engine::Log::Capture log;
    Press(over->skipButton.Get());
    RunSeconds(0.8f);
    EXPECT_EQ(log.Count("Ads: stand-in rewarded video"), 1);
    EXPECT_EQ(over->node().activeSelf(), !finished);
    EXPECT_EQ(gc->selectedLevelData, LevelData(finished ? 2 : 1, GameMode::Normal));
    EXPECT_EQ(PrefInfo1::Instance->GetStateLevel(1), finished ? 1 : 0);
    if (finished) EXPECT_TRUE(hud->node().activeInHierarchy()) << "level 2 plays";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SkipFlow, ::testing::Values("finished", "skipped"));
