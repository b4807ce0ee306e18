/*
 * Takes a ball through its two ways of dying, its impacts and its bubble, and reads the outcome
 * from what the scene records: dead balls on the map, the last shake, the effects and the clips
 * played. A fall and a Destroy share isDead, so whichever comes first reports the ball and the
 * other adds nothing. Bubble and Pop work the same way around isBubbling. Fields have to be set
 * before the first frame, in which the ball starts. Impacts are passed in by direct call, taps as
 * pointer events in screen coordinates.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/objects/BowlingBall.h"
#include "game/objects/ObjectScene.h"
#include "persistence/PrefInfo.h"

namespace kegloop::testing {
namespace {

class BowlingBallTest : public ::testing::Test {
protected:
    ObjectScene s;

    // A ball with its bubble (a second circle collider), out of gravity unless asked.
    BowlingBall* MakeBall(Vec2 pos, float gravity = 0, Node* parent = nullptr) {
        Node* n = s.Ball("Ball", pos, gravity, parent);
        auto* ball = n->AddComponent<BowlingBall>();
        // Added after the circle that s.Ball already gave the node. GetComponent returns the first
        // of a type, so this order makes the ball's own circle the one it finds.
        auto* bubbleCol = n->AddComponent<engine::CircleCollider2D>();
        bubbleCol->SetRadius(0.75f);
        ball->bubbleCol = bubbleCol;
        Node* bubble = s.scene.CreateNode("Bubble", n);
        bubble->SetActive(false);
        ball->bubble = bubble;
        ball->impactSFXs = {ObjectScene::Clip("sound/test/impact.json")};
        ball->destroySFXs = {ObjectScene::Clip("sound/test/destroy.json")};
        ball->bubblePopSFX = ObjectScene::Clip("sound/test/pop.json");
        ball->mainColors = {engine::Color::Hex(0x3d7bf0)};
        return ball;
    }
    static engine::RigidBody2D* Body(BowlingBall* b) { return b->GetComponent<engine::RigidBody2D>(); }
};

TEST_F(BowlingBallTest, StartTakesItsOwnCircleNotTheBubbleAndSwitchesTheBubbleOff) {
    BowlingBall* ball = MakeBall({0, 0});
    s.Frame();
    // Both colliders have the same type, so only the order in which they were added tells them
    // apart here.
    EXPECT_EQ(ball->cc.Get(), ball->GetComponent<engine::CircleCollider2D>());
    EXPECT_NE(ball->cc.Get(), ball->bubbleCol.Get());
    EXPECT_FALSE(ball->bubbleCol->enabled());
    EXPECT_TRUE(ball->cc->enabled());
}

// The fall line is local y -20 (under a parent that sits higher, the world y is higher).
TEST_F(BowlingBallTest, DiesSilentlyOnceBelowLocalMinus20AndKeepsFalling) {
    struct Case {
        float y;
        bool dead;
    } cases[] = {{-19.99f, false}, {-20.01f, true}};
    for (const Case& c : cases) {
        ObjectScene fresh;
        Node* parent = fresh.scene.CreateNode("Dynamic");
        // Raises the ball's world height by 5: local -20.01 is world -15.01, so a check against
        // the world height would miss the fall.
        parent->SetLocalPosition({0, 5, 0});
        Node* n = fresh.Ball("Ball", {0, c.y}, 0, parent);
        auto* ball = n->AddComponent<BowlingBall>();
        ball->impactSFXs = {ObjectScene::Clip("sound/test/impact.json")};
        fresh.Frame();
        SCOPED_TRACE(c.y);
        EXPECT_EQ(ball->isDead, c.dead);
        EXPECT_EQ(fresh.map->currentDeadBall, c.dead ? 1 : 0);
        // Lets the dead ball fall on for 20 more frames below the line, where each frame could
        // report it again. The live one stays without gravity, or it would cross the line too.
        if (c.dead) n->GetComponent<engine::RigidBody2D>()->SetGravityScale(1);
        fresh.Frames(20);
        EXPECT_EQ(fresh.map->currentDeadBall, c.dead ? 1 : 0);
        // A fallen ball stays active, unlike one ended by Destroy.
        EXPECT_TRUE(n->activeSelf());
        EXPECT_TRUE(fresh.effects.empty());
        EXPECT_EQ(ObjectScene::Played("sound/test/impact.json"), 0);
    }
}

TEST_F(BowlingBallTest, DestroyReportsOnceAfterATenthOfASecondThenHides) {
    BowlingBall* ball = MakeBall({1, 2});
    s.Frame();
    ball->Destroy();
    EXPECT_TRUE(ball->isDead);
    EXPECT_FALSE(ball->cc->enabled());    // stops colliding at once
    s.Frames(3);                          // 0.05 s
    // isDead is already set, so this call must add no second report, sound or pair of effects.
    ball->Destroy();                      // a second hazard in the meantime
    EXPECT_EQ(s.map->currentDeadBall, 0);
    EXPECT_TRUE(ball->node().activeSelf());
    // Nine frames since the first call are 0.15 s, past the 0.1 s delay.
    s.Frames(6);
    EXPECT_EQ(s.map->currentDeadBall, 1);
    EXPECT_FALSE(ball->node().activeSelf());
    EXPECT_EQ(ObjectScene::Played("sound/test/destroy.json"), 1);
    EXPECT_FLOAT_EQ(s.shake->lastPower, 0.09f);
    EXPECT_FLOAT_EQ(s.shake->lastTime, 0.05f);
    // Two effects in all, both from the first call. The ASSERT guards the indexed reads below.
    ASSERT_EQ(s.effects.size(), 2u);
    EXPECT_EQ(s.effects[0].type, EffectType::Impact2);
    EXPECT_EQ(s.effects[1].type, EffectType::Impact);
    EXPECT_NEAR(s.effects[1].pos.x, 1, 1e-4);
    EXPECT_NEAR(s.effects[1].pos.y, 2, 1e-4);
    ball->Destroy();
    s.Frames(10);
    EXPECT_EQ(s.map->currentDeadBall, 1);
}

TEST_F(BowlingBallTest, ABallThatFellIsNotReportedAgainByAHazard) {
    // Starts under the fall line, so the first frame already marks it dead and reports it.
    BowlingBall* ball = MakeBall({0, -21});
    s.Frame();
    ASSERT_EQ(s.map->currentDeadBall, 1);
    ball->Destroy();
    s.Frames(10);
    EXPECT_EQ(s.map->currentDeadBall, 1);
    // Destroy returns before it sets up the hiding, so the node remains active.
    EXPECT_TRUE(ball->node().activeSelf());
}

TEST_F(BowlingBallTest, OnlyImpactsAbove800OrWithAPinSoundAndShake) {
    // The limit is strict: 40² / 2 is exactly 800 and stays quiet, while 40.0025² / 2 = 800.1
    // sounds. A pin needs no energy at all: 0.1 gives only 0.005.
    struct Case {
        const char* tag;
        Vec2 velocity;   // the ball's mass is 1: E = |v|² / 2
        bool loud;
    } cases[] = {
        {"Block", {40, 0}, false}, {"Block", {0, 40.0025f}, true}, {"Pin", {0.1f, 0}, true}, {"Ground", {1, 1}, false},
    };
    for (const Case& c : cases) {
        ObjectScene fresh;
        Node* n = fresh.Ball("Ball", {0, 0}, 0);
        auto* ball = n->AddComponent<BowlingBall>();
        ball->impactSFXs = {ObjectScene::Clip("sound/test/impact.json")};
        Node* other = fresh.Box("Other", {3, 0}, {1, 1}, c.tag, 1, 0);
        fresh.Frame();
        ball->OnCollisionEnter2D(Hit(other, c.velocity, {0.5f, 0}));
        SCOPED_TRACE(c.tag);
        // Play counts start over with each new scene: the pin case expects 1 right after the block
        // case before it did.
        EXPECT_EQ(ObjectScene::Played("sound/test/impact.json"), c.loud ? 1 : 0);
        EXPECT_FLOAT_EQ(fresh.shake->lastPower, c.loud ? 0.09f : 0.0f);
        ASSERT_EQ(fresh.EffectCount(EffectType::Impact), c.loud ? 1 : 0);
        if (c.loud) EXPECT_FLOAT_EQ(fresh.effects[0].pos.x, 0.5f);
    }
}

TEST_F(BowlingBallTest, ADeadBallStillSoundsItsImpacts) {
    BowlingBall* ball = MakeBall({0, -25});
    Node* pin = s.Box("Pin", {3, 0}, {0.4f, 1.1f}, "Pin", 1, 0);
    s.Frame();
    ASSERT_TRUE(ball->isDead);
    // At speed 1 the energy is 0.5, so it is the pin that makes the sound, and being dead doesn't
    // mute it.
    ball->OnCollisionEnter2D(Hit(pin, {0, 1}, {0, 0}));
    EXPECT_EQ(ObjectScene::Played("sound/test/impact.json"), 1);
}

TEST_F(BowlingBallTest, BubbleSlowsAndLiftsOncePopRestoresHeavyGravityOnce) {
    BowlingBall* ball = MakeBall({0, 0}, 1);
    s.Frame();
    Body(ball)->SetVelocity({4, -10});
    ball->Bubble();
    EXPECT_TRUE(ball->isBubbling);
    EXPECT_NEAR(Body(ball)->velocity().x, 2, 1e-4);
    EXPECT_NEAR(Body(ball)->velocity().y, -4, 1e-4);
    // A negative scale turns gravity upwards, so the bubbled ball rises.
    EXPECT_FLOAT_EQ(Body(ball)->gravityScale(), -0.9f);
    EXPECT_TRUE(ball->bubbleCol->enabled());
    EXPECT_TRUE(ball->bubble->activeSelf());
    // Slowing down again would halve x once more, to 1.
    ball->Bubble();   // no second slow-down
    EXPECT_NEAR(Body(ball)->velocity().x, 2, 1e-4);
    EXPECT_NEAR(Body(ball)->velocity().y, -4, 1e-4);

    ball->Pop();
    EXPECT_FALSE(ball->isBubbling);
    // Pop sets 3 outright and does not go back to the scale of 1 the ball had before its bubble.
    EXPECT_FLOAT_EQ(Body(ball)->gravityScale(), 3);
    EXPECT_FALSE(ball->bubbleCol->enabled());
    EXPECT_EQ(ObjectScene::Played("sound/test/pop.json"), 1);
    EXPECT_EQ(s.EffectCount(EffectType::Impact), 1);
    // Serves as a marker: if the next Pop did anything, the scale would be 3 again.
    Body(ball)->SetGravityScale(1);
    ball->Pop();      // not bubbling: nothing
    EXPECT_FLOAT_EQ(Body(ball)->gravityScale(), 1);
    EXPECT_EQ(ObjectScene::Played("sound/test/pop.json"), 1);
}

TEST_F(BowlingBallTest, ATapOnTheBubblePopsItATapBesideItDoesNot) {
    BowlingBall* ball = MakeBall({1, 1});
    s.Frame();
    ball->Bubble();
    // Has to follow Bubble, which sets its own scale. Otherwise the ball would drift up from under
    // the taps.
    Body(ball)->SetGravityScale(0);
    auto screen = [&](Vec2 world) { return s.camera->WorldToScreenPoint(Vec3(world, 0)).xy(); };
    using engine::InputEvent;
    // 0.75 is the bubble's radius; 0.2 around the tap must reach a collider of the ball.
    s.Frame({InputEvent{InputEvent::Type::PointerDown, screen({1 + 0.97f, 1})}});
    s.Frame({InputEvent{InputEvent::Type::PointerUp, screen({1 + 0.97f, 1})}});
    EXPECT_TRUE(ball->isBubbling);
    // The tap reaches 0.2 around its point: 0.9 - 0.2 = 0.7 lies inside the bubble's 0.75, whereas
    // the first tap's 0.97 - 0.2 = 0.77 fell short. The press alone pops it, with no release
    // needed.
    s.Frame({InputEvent{InputEvent::Type::PointerDown, screen({1 + 0.9f, 1})}});
    EXPECT_FALSE(ball->isBubbling);
}

TEST_F(BowlingBallTest, ATapOnAButtonOverTheBubbleIsTheButtonsAlone) {
    BowlingBall* ball = MakeBall({0, 0});
    Node* canvas = s.scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Node* button = s.scene.CreateNode("Replay", canvas);
    // Centred on the canvas and 300 wide and high, so it covers the point where the ball at the
    // world's origin appears.
    button->AddComponent<engine::RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {300, 300});
    button->AddComponent<engine::Image>();
    s.Frame();
    ball->Bubble();
    Body(ball)->SetGravityScale(0);
    Vec2 at = s.camera->WorldToScreenPoint(Vec3(0, 0, 0)).xy();
    using engine::InputEvent;
    s.Frame({InputEvent{InputEvent::Type::PointerDown, at}});
    s.Frame({InputEvent{InputEvent::Type::PointerUp, at}});
    EXPECT_TRUE(ball->isBubbling);
    // Shows that the tap was well aimed and that it was the button that held it back.
    canvas->SetActive(false);   // the same tap with no button there pops
    s.Frame({InputEvent{InputEvent::Type::PointerDown, at}});
    EXPECT_FALSE(ball->isBubbling);
}

TEST_F(BowlingBallTest, ABallPlacedInItsBubbleByTheLevelStartsBubbledAndPops) {
    BowlingBall* ball = MakeBall({0, 0});
    // Set before the start, which then switches the bubble's collider and picture on instead of
    // off. Bubble is never called here.
    ball->isBubbling = true;
    s.Frame();
    EXPECT_TRUE(ball->bubbleCol->enabled());
    EXPECT_TRUE(ball->bubble->activeSelf());
    ball->Pop();
    EXPECT_FALSE(ball->isBubbling);
    EXPECT_FALSE(ball->bubbleCol->enabled());
    // Pop gives the same gravity as after a call to Bubble, so it depends on nothing stored by
    // that call.
    EXPECT_FLOAT_EQ(Body(ball)->gravityScale(), 3);
}

TEST_F(BowlingBallTest, TheTutorialHandShowsUntilABubbleIsPoppedWithIt) {
    BowlingBall* ball = MakeBall({0, 0});
    Node* hand = s.scene.CreateNode("Hand");
    hand->SetActive(false);
    ball->handTut = hand;
    // Has a hand of its own, so a hidden hand at the end comes from the stored flag and not from
    // the first ball's state.
    BowlingBall* other = MakeBall({3, 0});
    Node* otherHand = s.scene.CreateNode("Hand 2");
    otherHand->SetActive(false);
    other->handTut = otherHand;
    s.Frame();
    ball->Bubble();
    EXPECT_TRUE(hand->activeSelf());
    ball->Pop();
    EXPECT_FALSE(hand->activeSelf());
    // Pop stores this flag, and Bubble on another ball then leaves its hand hidden.
    EXPECT_TRUE(PrefInfo::Get(PrefKey::HandPopTut));
    other->Bubble();
    EXPECT_FALSE(otherHand->activeSelf());
}

TEST_F(BowlingBallTest, TheShadingOverlayFollowsWithoutTurning) {
    BowlingBall* ball = MakeBall({0, 0}, 1);
    Node* shade = s.scene.CreateNode("Shade");
    // With the ball at the origin this position is also the offset that has to be kept. The shade
    // is no child of the ball, so it moves only if the ball moves it.
    shade->SetLocalPosition({0.1f, 0.2f, -0.1f});
    ball->mask = shade;
    s.Frame();
    Body(ball)->SetAngularVelocity(720);
    // 20 frames at 720 degrees a second turn the ball by 240 degrees while it falls. A shade
    // attached as a child would have swung round with it, changing both offset and rotation.
    s.Frames(20);
    Vec3 b = ball->node().position(), m = shade->position();
    EXPECT_NEAR(m.x - b.x, 0.1f, 1e-4);
    EXPECT_NEAR(m.y - b.y, 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(shade->rotation(), 0);
}

}  // namespace
}  // namespace kegloop::testing
