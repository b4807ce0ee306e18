/*
 * Runs the tutorial hints frame by frame in a small scene and checks what the player would see.
 * FakeSwipe installs itself as the registrar of SliceEvents, so the listener of a Tutorial lands
 * in it and a test can raise a cut at a chosen frame. TutorialScene builds the node tree around
 * that fake, and the tests then alternate between running frames and raising cuts. Stored
 * preferences carry the done flag and the show counts from one build or wake to the next. The
 * hints that need no swipe use the plain EffectScene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/CircleTutAnim.h"
#include "game/effects/EffectScene.h"
#include "game/effects/HandTut.h"
#include "game/effects/SliceEvents.h"
#include "game/effects/TutController.h"
#include "game/effects/Tutorial.h"
#include "persistence/PrefInfo.h"
#include "persistence/PrefKeys.h"

namespace kegloop::testing {
namespace {

// The swipe stand-in: holds the one-shot listener as the swipe does, and raises it for a
// cut that hits something.
struct FakeSwipe {
    // Holds one listener at most: a later registration replaces the one before it.
    std::function<void()> act;
    int registrations = 0;
    FakeSwipe() {
        // The lambda keeps a raw pointer to this object, so the destructor has to clear the
        // registrar before the object is gone.
        SliceEvents::SetRegistrar([this](std::function<void()> l) {
            act = std::move(l);
            ++registrations;
            return true;
        });
    }
    ~FakeSwipe() { SliceEvents::SetRegistrar(nullptr); }
    void HittingCut() {
        // The slot is emptied before the call, not after it, so a listener that registers again
        // from inside the call keeps its new registration. The explicit null is needed because a
        // moved-from std::function has an unspecified value.
        if (auto once = std::move(act)) {
            act = nullptr;
            once();
        }
    }
};

struct TutorialScene : EffectScene {
    // As a member it is constructed before the constructor body calls Build, so the registrar is
    // in place when the Tutorial is added. It is also destroyed before the base class and its
    // scene.
    FakeSwipe swipe;
    Tutorial* tut = nullptr;
    Node* hand = nullptr;
    Node* text = nullptr;
    engine::SpriteRenderer* sprite = nullptr;

    explicit TutorialScene(std::string doneKey = "") { Build(std::move(doneKey)); }
    /// A fresh demonstration, as a new attempt builds it.
    void Build(std::string doneKey) {
        // Zeroed so that a count read after a rebuild covers the new demonstration alone.
        swipe.registrations = 0;
        Node* n = scene.CreateNode("Swipe Tutorial");
        auto* lr = n->AddComponent<engine::LineRenderer>();
        // Line points are relative to the node, which is why a test can compare them with how far
        // the hand has moved from its start.
        lr->useWorldSpace = false;
        hand = scene.CreateNode("Hand", n);
        sprite = scene.CreateNode("Sprite", hand)->AddComponent<engine::SpriteRenderer>();
        text = scene.CreateNode("Text");
        // The fields below are filled after the component is added, so they are ready for the
        // first frame but not at the moment of adding.
        tut = n->AddComponent<Tutorial>();
        tut->lr = lr;
        tut->hand = hand;
        tut->handSprites = {engine::ArtRef("open.svg"), engine::ArtRef("press.svg")};
        tut->tutText = text;
        tut->doneKey = std::move(doneKey);
    }
    bool Shown() const { return tut->node().activeSelf(); }
    /// Frames until the hand shows the pressing sprite (the swipe began), at most `limit`.
    int FramesToPress(int limit = 300) {
        // A frame runs before each look at the sprite, so the result counts from 1, and a hand
        // that is already pressing can give 1.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (sprite->sprite.Path() == "press.svg") return i;
        }
        return -1;
    }
};

TEST(TutorialTest, LoopsGrowSwipeReleaseVanishForAPlayerWhoNeverCuts) {
    TutorialScene s;
    engine::Vec3 start = s.hand->localPosition();
    for (int loop = 0; loop < 3; ++loop) {
        ASSERT_GT(s.FramesToPress(), 0) << "loop " << loop;
        EXPECT_FLOAT_EQ(s.hand->localScale().x, 1);
        s.Frames(20);  // well into the swipe: the hand has moved right along the drawn line
        EXPECT_GT(s.hand->localPosition().x, start.x + 2);
        auto* lr = s.tut->lr.Get();
        ASSERT_EQ(lr->positionCount(), 2);
        EXPECT_NEAR(lr->positions[1].x, s.hand->localPosition().x - start.x, 0.5f);
        // Release and vanish: back to the open hand, then shrunk away and put back at the start.
        for (int i = 0; i < 200 && s.sprite->sprite.Path() == "press.svg"; ++i) s.Frames(1);
        EXPECT_EQ(s.sprite->sprite.Path(), "open.svg");
        for (int i = 0; i < 200 && s.hand->localScale().x > 0.0f; ++i) s.Frames(1);
        EXPECT_EQ(s.hand->localPosition().x, start.x);
        EXPECT_TRUE(s.Shown());
    }
    // The listener is taken once for the whole demonstration, not once per loop.
    EXPECT_EQ(s.swipe.registrations, 1);
}

TEST(TutorialTest, ACutWhileTheHandGrowsHidesItWithinAFrameForTheRestOfTheAttempt) {
    TutorialScene s;
    s.Frames(2);
    // Makes sure the cut below really falls in the growing phase.
    ASSERT_LT(s.hand->localScale().x, 0.99f);
    s.swipe.HittingCut();
    s.Frames(1);
    EXPECT_FALSE(s.Shown());
    EXPECT_FALSE(s.text->activeSelf());
    // Asking for the demonstration again after the cut must not bring it back.
    s.tut->Active();
    s.Frames(200);
    EXPECT_EQ(s.FramesToPress(100), -1) << "the demonstration came back";
}

TEST(TutorialTest, ACutDuringAWaitEndsItAtTheNextAnimatedFrame) {
    TutorialScene s;
    ASSERT_GT(s.FramesToPress(), 0);
    // Stops at the first frame with the open hand, which is where the wait begins; the bound of
    // 200 turns a stuck animation into a failure instead of a hang.
    for (int i = 0; i < 200 && s.sprite->sprite.Path() == "press.svg"; ++i) s.Frames(1);  // the 0.3 s waits
    s.swipe.HittingCut();
    s.Frames(1);
    EXPECT_TRUE(s.Shown()) << "waiting, not animating";
    s.Frames(30);
    EXPECT_FALSE(s.Shown());
}

TEST(TutorialTest, ACutThatHitsNothingRaisesNoEventAndTheLoopGoesOn) {
    // The swipe raises its event only for a cut that hit something: nothing reaches the hint.
    TutorialScene s;
    ASSERT_GT(s.FramesToPress(), 0);
    ASSERT_GT(s.FramesToPress(), 0);
    EXPECT_TRUE(s.Shown());
    EXPECT_TRUE(s.text->activeSelf());
}

TEST(TutorialTest, WithADoneKeyTheFirstCutIsRememberedAndAReplayShowsNoHand) {
    TutorialScene s("TutSwipe");
    s.Frames(3);
    s.swipe.HittingCut();
    s.Frames(1);
    EXPECT_FALSE(s.Shown());
    EXPECT_TRUE(PrefInfo::Get(PrefKey::TutDone("TutSwipe")));
    // Scene and preferences stay the same across the rebuild, so the stored flag is what tells the
    // new demonstration to stay hidden.
    s.scene.Destroy(&s.tut->node());
    s.Build("TutSwipe");
    s.Frames(1);
    EXPECT_FALSE(s.Shown());
    EXPECT_FALSE(s.text->activeSelf());
    EXPECT_EQ(s.swipe.registrations, 0);
}

TEST(TutorialTest, AListenerLeftBehindByADestroyedDemonstrationIsHarmless) {
    TutorialScene s;
    s.Frames(2);
    s.scene.Destroy(&s.tut->node());
    s.Frames(1);
    s.swipe.HittingCut();  // the retry rebuilt the level; the old listener finds nothing
}

TEST(HandTutTest, ShownOnTheFirstShowTimeWakesAndHiddenWithoutCountingWhenCoinsAreShort) {
    EffectScene s;
    // The rows share id 7, so the stored count carries over. 10 coins hide the hand and leave 0;
    // 60 twice gives 1 and 2; 0 hides it at 2; 50 shows it, as the coin bound is inclusive, and
    // gives 3; after that 500 coins no longer help because showTime is reached.
    struct Case {
        int coins;
        bool visible;
        int count;
    };
    // id 7, targetCoin 50, showTime 3
    const Case cases[] = {{10, false, 0}, {60, true, 1}, {60, true, 2}, {0, false, 2}, {50, true, 3},
                          {500, false, 3}, {500, false, 3}};
    int i = 0;
    for (const Case& c : cases) {
        PrefInfo::SetCoin(c.coins);
        Node* n = s.scene.CreateNode("Hand", nullptr);
        // Inactive while the component is added and filled, so waking happens at SetActive(true)
        // with the fields already set.
        n->SetActive(false);
        auto* h = n->AddComponent<HandTut>();
        h->id = 7;
        h->targetCoin = 50;
        h->showTime = 3;
        n->SetActive(true);
        EXPECT_EQ(n->activeSelf(), c.visible) << "wake " << i;
        EXPECT_EQ(PrefInfo::Get(PrefKey::HandTut(7)), c.count) << "wake " << i;
        ++i;
    }
}

TEST(HandTutTest, ADoneHintStaysHiddenAndCountsNothing) {
    EffectScene s;
    PrefInfo::Set(PrefKey::TutDone("TutSwipe"), true);
    Node* n = s.scene.CreateNode("Hand");
    n->SetActive(false);
    auto* h = n->AddComponent<HandTut>();
    h->id = 1;
    h->showTime = 3;
    h->doneKey = "TutSwipe";
    n->SetActive(true);
    EXPECT_FALSE(n->activeSelf());
    EXPECT_EQ(PrefInfo::Get(PrefKey::HandTut(1)), 0);
}

TEST(TutControllerTest, TheFingerSweepsBetweenItsBoundsAndTheCircleTurns) {
    EffectScene s;
    Node* n = s.scene.CreateNode("Tut");
    auto* t = n->AddComponent<TutController>();
    Node* finger = s.scene.CreateNode("Finger", n);
    Node* circle = s.scene.CreateNode("Circle", n);
    t->finger = finger;
    t->circle = circle;
    t->offset = 2.5f;  // sweeps between -1.5 and 1.5
    t->speed = 0.25f;
    t->angle = 3;
    t->rot = true;
    float lo = 0, hi = 0;
    for (int i = 0; i < 60; ++i) {
        s.Frames(1);
        lo = std::min(lo, finger->localPosition().x);
        hi = std::max(hi, finger->localPosition().x);
    }
    // Both tolerances are just above one step: 0.26 against a speed of 0.25, and 3.1 against an
    // angle of 3. The circle turns 3 per frame, so 60 frames give 180.
    EXPECT_NEAR(hi, 1.5f, 0.26f);
    EXPECT_NEAR(lo, -1.5f, 0.26f);
    EXPECT_NEAR(circle->localRotation(), 180, 3.1f);
    finger->SetActive(false);
    t->ResetTut();
    EXPECT_EQ(circle->localRotation(), 0);
    EXPECT_TRUE(finger->activeSelf());

    auto* c = s.scene.CreateNode("Ring")->AddComponent<CircleTutAnim>();
    c->angle = -4;
    // The turn is a fixed amount per frame: 5 frames of -4 give exactly -20.
    s.Frames(5);
    EXPECT_EQ(c->node().localRotation(), -20);
}

}  // namespace
}  // namespace kegloop::testing
