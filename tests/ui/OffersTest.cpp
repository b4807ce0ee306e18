// The three-star and continue offers on the real main scene (made here; the scene binds
// them where a flow offers them): countdowns, the video that stops the three-star
// countdown, the win panel opened once, and the decline button's late entrance.
#include "UiFixture.h"

#include "ui/ContinuePanel.h"
#include "ui/Get3StarController.h"

using namespace kegloop;

namespace {

class Offers : public kegloop::test::UiFlow {
protected:
    void SetUp() override {
        UiFlow::SetUp();
        engine::Node* n = scene.CreateNode("3 Star Offer");
        offer = n->AddComponent<Get3StarController>();
        for (int i = 0; i < 3; ++i) offer->listStar.push_back(scene.CreateNode("Star", n));
        offer->time = 1;
        Controller::Instance->get3StarPanel = offer;
    }
    // A win of `stars` whose result waits for the offer.
    void OfferAfterAWinOf(int stars) {
        gc->star = stars;
        offer->star = stars;
        offer->Active();
    }
    Get3StarController* offer = nullptr;
};

}  // namespace

TEST_F(Offers, ThreeStarOfferRunningOutOpensTheWinWithItsStars) {
    OfferAfterAWinOf(2);
    EXPECT_TRUE(offer->listStar[1]->activeSelf());
    EXPECT_FALSE(offer->listStar[2]->activeSelf());
    EXPECT_FALSE(Controller::Instance->canBack);
    RunSeconds(0.9f);
    EXPECT_FALSE(win->node().activeSelf());
    RunSeconds(0.3f);
    EXPECT_TRUE(win->node().activeSelf());
    EXPECT_FALSE(offer->success);
    EXPECT_FALSE(offer->node().activeSelf());
    EXPECT_TRUE(Controller::Instance->canBack);
    RunSeconds(2.5f);
    EXPECT_EQ(PrefInfo1::Instance->GetStar(1, GameMode::Normal), 2);
}

TEST_F(Offers, ThreeStarVideoStopsTheCountdownAndItsRewardOpensTheWinOnce) {
    OfferAfterAWinOf(1);
    engine::Log::Capture log;
    offer->WatchVideo();
    EXPECT_FALSE(offer->isCountDown) << "the offer waits for its video";
    RunSeconds(2);  // longer than the offer: the reward still finds it open
    EXPECT_TRUE(offer->success);
    EXPECT_EQ(gc->star, 3);
    EXPECT_TRUE(win->node().activeSelf());
    RunSeconds(2.5f);
    EXPECT_EQ(log.Count("won with"), 1) << "the win panel opened once";
    EXPECT_EQ(PrefInfo1::Instance->GetStar(1, GameMode::Normal), 3);
    Controller::Instance->On3StarRewarded();  // a late second reward changes nothing
    EXPECT_EQ(log.Count("won with"), 1);
}

TEST_F(Offers, ARefusedThreeStarVideoLetsTheCountdownRunOn) {
    SetAdOutcome("skipped");
    OfferAfterAWinOf(2);
    offer->WatchVideo();
    RunSeconds(0.2f);
    EXPECT_TRUE(offer->isCountDown);
    RunSeconds(1.2f);
    EXPECT_TRUE(win->node().activeSelf());
    EXPECT_EQ(gc->star, 2);
}

TEST_F(Offers, ContinueOfferShowsItsDeclineButtonLateAndAnswersFalseOnce) {
    engine::Node* n = scene.CreateNode("Continue Offer");
    auto* cont = n->AddComponent<ContinuePanel>();
    cont->noBtn = scene.CreateNode("No", n);
    int answers = 0;
    cont->SetUp([&](bool ok) {
        EXPECT_FALSE(ok);
        ++answers;
    });
    Run(1);
    EXPECT_FALSE(cont->noBtn->activeSelf()) << "not in the first frame";
    RunSeconds(2.1f);
    EXPECT_TRUE(cont->noBtn->activeSelf());
    RunSeconds(3);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(n->activeSelf());

    cont->SetUp([&](bool) { ++answers; });
    Run(10);
    cont->NoThankClick();
    Run(400);
    EXPECT_EQ(answers, 2) << "declined once, nothing after";

    cont->SetUp([&](bool) { ++answers; });
    cont->Continue();
    Run(400);
    EXPECT_EQ(answers, 2) << "continue stops the countdown";
}
