#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/SliceController.h"
#include "game/objects/Balloon.h"
#include "game/objects/ObjectScene.h"
#include "game/objects/Pin.h"

namespace kegloop::testing {
namespace {

using engine::InputEvent;

// A scene object that hears the swipe's event by name.
class CutCounter : public engine::Component {
    ENGINE_COMPONENT(CutCounter)
public:
    int cuts = 0;
    void Count() { ++cuts; }
    const engine::MethodTable* Methods() const override {
        static const engine::MethodTable table = engine::MethodTable(Component::Methods()).Add("Count", &CutCounter::Count);
        return &table;
    }
};

class SwipeTest : public ::testing::Test {
protected:
    ObjectScene s;
    SliceController* slice = nullptr;
    Node* blade = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::Log::Capture log;

    void SetUp() override {
        Node* n = s.scene.CreateNode("Slice");
        blade = s.scene.CreateNode("Blade");
        blade->SetActive(false);
        line = n->AddComponent<engine::LineRenderer>();
        slice = n->AddComponent<SliceController>();
        slice->pointer = blade;
        slice->lr = line;
        slice->mask = 1 << kSwipeLayer;
        s.sound->readySliceSFXs = {ObjectScene::Clip("sound/test/ready.json")};
        s.sound->sliceSFXs = {ObjectScene::Clip("sound/test/slice_1.json"), ObjectScene::Clip("sound/test/slice_2.json")};
        s.Frame();
    }
    static int Ready() { return ObjectScene::Played("sound/test/ready.json"); }
    static int Released() {
        return ObjectScene::Played("sound/test/slice_1.json") + ObjectScene::Played("sound/test/slice_2.json");
    }

    Vec2 Screen(Vec2 world) const { return s.camera->WorldToScreenPoint(Vec3(world, 0)).xy(); }
    void Down(Vec2 w) { s.Frame({InputEvent{InputEvent::Type::PointerDown, Screen(w)}}); }
    void Hold(Vec2 w) { s.Frame({InputEvent{InputEvent::Type::PointerMove, Screen(w)}}); }
    void Up(Vec2 w) { s.Frame({InputEvent{InputEvent::Type::PointerUp, Screen(w)}}); }
    /// Press at `a`, held still for `still` frames, then dragged to `b` and released.
    void Swipe(Vec2 a, Vec2 b, int still = 2) {
        Down(a);
        for (int i = 0; i < still; ++i) Hold(a);
        Hold(b);
        Hold(b);
        Up(b);
    }
    void WaitForBlade() {
        for (int i = 0; i < 60 && !slice->canSlice; ++i) s.Frame();
    }
    int Slices() const { return log.Count("ON SLICE"); }
    // A rope held by the world at both ends: a cut removes exactly the segment crossed.
    TestRope Post(Vec2 top, int segments = 4) { return s.MakeRope("Post", top, segments, End::World, End::World); }
};

// The whole game in one test: a ball on a rope above a pin; one swipe wins the pin.
TEST_F(SwipeTest, CuttingTheRopeDropsTheBallOntoThePin) {
    Node* ground = s.scene.CreateNode("Ground");
    ground->SetLocalPosition({0, -4, 0});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({20, 1});
    Node* pinNode = s.Box("Pin", {0, -2.95f}, {0.4f, 1.1f}, "Pin", 1, 1);
    pinNode->AddComponent<engine::PolygonCollider2D>();
    Pin* pin = pinNode->AddComponent<Pin>();
    TestRope rope = s.MakeRope("Rope", {0, 4}, 6, End::World, End::Ball);
    rope.ball->GetComponent<engine::RigidBody2D>()->SetMass(3);   // a 3.6 m drop then hits with E ≈ 100
    s.Frames(30);
    EXPECT_FALSE(pin->isDead);

    Swipe({-1.5f, 3}, {1.5f, 3});
    EXPECT_EQ(Slices(), 1);
    s.Frames(120);
    EXPECT_TRUE(pin->isDead);
    EXPECT_EQ(s.map->currentPin, 1);
}

TEST_F(SwipeTest, ATapCutsNothingAndPlaysNothing) {
    TestRope post = Post({0, 2});
    s.Frame();
    Down({0, 1.4f});
    Up({0.1f, 1.4f});
    s.Frames(5);
    EXPECT_EQ(Slices(), 0);
    EXPECT_EQ(Ready() + Released(), 0);
    EXPECT_FALSE(blade->activeSelf());
    EXPECT_TRUE(slice->canSlice);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ObjectScene::Active(post, i));
}

TEST_F(SwipeTest, HeldStillTheSwipeArmsAfterATenthAndAHalfOfASecond) {
    TestRope post = Post({0, 2});
    s.Frame();
    Down({-1, 1.55f});
    int frames = 1;
    while (!blade->activeSelf() && frames < 30) {
        Hold({-1, 1.55f});
        ++frames;
    }
    // 0.15 s of 1/60 s frames runs out in the tenth, so the eleventh arms.
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(Ready(), 1);
    EXPECT_EQ(Released(), 0);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(0).x, -1, 1e-4);
    Hold({1, 1.55f});
    EXPECT_NEAR(line->GetPosition(1).x, 1, 1e-4);   // the line follows the finger
    EXPECT_NEAR(blade->rotation(), 0, 1e-3);        // and the blade turns along it
    Up({1, 1.55f});
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_EQ(Ready(), 1);
    EXPECT_EQ(Released(), 1);
    EXPECT_EQ(Slices(), 1);
    EXPECT_FALSE(ObjectScene::Active(post, 1));
}

// A swipe in a scene of its own, for cases that each want a fresh one.
SliceController* FreshSwipe(ObjectScene& fresh, Node*& blade) {
    Node* n = fresh.scene.CreateNode("Slice");
    blade = fresh.scene.CreateNode("Blade");
    blade->SetActive(false);
    auto* sc = n->AddComponent<SliceController>();
    sc->pointer = blade;
    sc->mask = 1 << kSwipeLayer;
    return sc;
}

// Press in frame 1, past 0.5 units in frame 2; it arms in frame 3 only if still down.
TEST_F(SwipeTest, AFlickArmsOnlyInAFrameTheFingerIsStillDown) {
    struct Case {
        bool liftInFrame3;
        bool cuts;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.liftInFrame3);
        ObjectScene fresh;
        Node* b = nullptr;
        SliceController* sc = FreshSwipe(fresh, b);
        TestRope post = fresh.MakeRope("Post", {0, 2}, 4, End::World, End::World);
        fresh.Frame();
        auto at = [&](Vec2 w) { return fresh.camera->WorldToScreenPoint(Vec3(w, 0)).xy(); };
        fresh.Frame({InputEvent{InputEvent::Type::PointerDown, at({-1, 1.55f})}});
        fresh.Frame({InputEvent{InputEvent::Type::PointerMove, at({1, 1.55f})}});
        if (c.liftInFrame3) {
            fresh.Frame({InputEvent{InputEvent::Type::PointerUp, at({1, 1.55f})}});
        } else {
            fresh.Frame();
            fresh.Frame({InputEvent{InputEvent::Type::PointerUp, at({1, 1.55f})}});
        }
        EXPECT_EQ(ObjectScene::Active(post, 1), !c.cuts);
        EXPECT_EQ(sc->canSlice, !c.cuts);
    }
}

// A flick quicker than a frame arrives as several pointer events in one frame: taken in
// order they arm the swipe as a slow stroke would (a move past 0.5 units, then a step with
// the finger still down), while a tap, however quick, stays a tap.
TEST_F(SwipeTest, AFlickWithinAFrameCutsATapWithinAFrameDoesNot) {
    using T = InputEvent::Type;
    struct Step {
        T type;
        float x;
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Step>> frames;
        bool cuts;
    } cases[] = {
        {"down, moves and up in one frame", {{{T::PointerDown, -1}, {T::PointerMove, 0}, {T::PointerMove, 1}, {T::PointerUp, 1}}}, true},
        {"over two frames", {{{T::PointerDown, -1}, {T::PointerMove, 1}}, {{T::PointerMove, 1.05f}, {T::PointerUp, 1.05f}}}, true},
        {"one move past 0.5, then up", {{{T::PointerDown, -1}, {T::PointerMove, 1}, {T::PointerUp, 1}}}, false},
        {"a tap in one frame", {{{T::PointerDown, -0.05f}, {T::PointerUp, -0.05f}}}, false},
        {"a tap that jitters", {{{T::PointerDown, -0.05f}, {T::PointerMove, 0}, {T::PointerMove, 0.05f}, {T::PointerUp, 0.05f}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectScene fresh;
        Node* b = nullptr;
        FreshSwipe(fresh, b);
        TestRope post = fresh.MakeRope("Post", {0, 2}, 4, End::World, End::World);
        fresh.Frame();
        for (const auto& frame : c.frames) {
            engine::Input::BeginFrame();
            for (const Step& st : frame)
                engine::Input::Apply({st.type, fresh.camera->WorldToScreenPoint(Vec3(st.x, 1.55f, 0)).xy()});
            fresh.scene.Frame(1.0 / 60.0);
        }
        EXPECT_EQ(ObjectScene::Active(post, 1), !c.cuts);
        EXPECT_EQ(b->activeSelf(), c.cuts) << "the blade shows only for a swipe";
    }
}

// Held still until it arms, a press released where it went down cuts the segment under it,
// as a release 0.01 units away does: both sound, so both cut.
TEST_F(SwipeTest, ARopeHeldStillAndReleasedIsCutAsByAShortStroke) {
    for (float move : {0.0f, 0.01f}) {
        SCOPED_TRACE(move);
        ObjectScene fresh;
        Node* b = nullptr;
        FreshSwipe(fresh, b);
        fresh.sound->readySliceSFXs = {ObjectScene::Clip("sound/test/ready.json")};
        fresh.sound->sliceSFXs = {ObjectScene::Clip("sound/test/slice_1.json")};
        TestRope post = fresh.MakeRope("Post", {0, 2}, 4, End::World, End::World);
        fresh.Frame();
        auto at = [&](float x) { return fresh.camera->WorldToScreenPoint(Vec3(x, 1.55f, 0)).xy(); };
        fresh.Frame({InputEvent{InputEvent::Type::PointerDown, at(0)}});
        for (int i = 0; i < 12; ++i) fresh.Frame({InputEvent{InputEvent::Type::PointerMove, at(0)}});
        ASSERT_TRUE(b->activeSelf());
        fresh.Frame({InputEvent{InputEvent::Type::PointerUp, at(move)}});
        EXPECT_EQ(ObjectScene::Played("sound/test/ready.json"), 1);
        EXPECT_EQ(ObjectScene::Played("sound/test/slice_1.json"), 1);
        EXPECT_FALSE(ObjectScene::Active(post, 1));
        for (int i : {0, 2, 3}) EXPECT_TRUE(ObjectScene::Active(post, i));
    }
}

TEST_F(SwipeTest, DuringTheStartFreezeOnlyTheDistanceRuleArms) {
    TestRope post = Post({0, 2});
    s.Frame();
    engine::Time::SetTimeScale(0);
    Down({-1, 1.55f});
    for (int i = 0; i < 20; ++i) Hold({-1, 1.55f});
    EXPECT_FALSE(blade->activeSelf());
    Hold({1, 1.55f});
    Hold({1, 1.55f});
    EXPECT_TRUE(blade->activeSelf());
    Up({1, 1.55f});
    EXPECT_FALSE(ObjectScene::Active(post, 1));
    engine::Time::SetTimeScale(1);
}

TEST_F(SwipeTest, ABalloonOnTheChordBurstsBeforeTheRopeBehindIt) {
    TestRope hung = s.MakeRope("Hung", {-1, 3}, 4, End::Body, End::Ball);
    hung.top->SetTag("Balloon");
    hung.top->SetLayer(kSwipeLayer);
    auto* balloon = hung.top->AddComponent<Balloon>();
    balloon->rope = hung.rope;
    TestRope post = Post({1, 3.6f});
    s.Frame();

    Swipe({-2, 3.15f}, {2, 3.15f});
    EXPECT_FALSE(hung.top->activeSelf());
    EXPECT_FALSE(ObjectScene::Active(post, 1));
    ASSERT_FALSE(s.effects.empty());
    EXPECT_EQ(s.effects.front().type, EffectType::Impact);   // the balloon first
    EXPECT_EQ(Slices(), 1);
}

TEST_F(SwipeTest, OneCutCutsAtMostTheTenNearestSegments) {
    std::vector<TestRope> posts;
    for (int i = 0; i < 12; ++i) posts.push_back(s.MakeRope("Post " + std::to_string(i), {-3.3f + 0.6f * float(i), 2}, 4,
                                                         End::World, End::World));
    s.Frame();
    Swipe({-4, 1.55f}, {4, 1.55f});
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ObjectScene::Active(posts[size_t(i)], 1), i >= 10);
    }
}

TEST_F(SwipeTest, AChordThatHitsNothingStillFliesTheBladeButIsNoSlice) {
    int calls = 0;
    slice->RegisterSliceEvent([&] { ++calls; });
    Swipe({-2, -3}, {2, -3});
    EXPECT_EQ(Released(), 1);
    EXPECT_EQ(Slices(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(slice->canSlice);
    EXPECT_TRUE(blade->activeSelf());
    // 4 units at 0.8 per frame: the release frame and four more.
    s.Frames(4);
    EXPECT_TRUE(blade->activeSelf());
    s.Frame();
    EXPECT_FALSE(blade->activeSelf());
    EXPECT_TRUE(slice->canSlice);
    EXPECT_NEAR(blade->position().x, 2, 1e-4);
}

TEST_F(SwipeTest, APressWhileTheBladeFliesIsIgnoredEvenIfReleasedAfterItArrives) {
    TestRope first = Post({-1, 2});
    TestRope second = Post({1, 2});
    s.Frame();
    Swipe({-2, 1.55f}, {0, 1.55f});
    ASSERT_FALSE(ObjectScene::Active(first, 1));
    ASSERT_FALSE(slice->canSlice);
    Down({0, 1.55f});
    Hold({2, 1.55f});
    WaitForBlade();
    for (int i = 0; i < 15; ++i) Hold({2, 1.55f});
    Up({2, 1.55f});
    EXPECT_TRUE(ObjectScene::Active(second, 1));
    EXPECT_EQ(Slices(), 1);
    // The next press is a swipe again.
    Swipe({0, 1.55f}, {2, 1.55f});
    EXPECT_FALSE(ObjectScene::Active(second, 1));
}

TEST_F(SwipeTest, TheOneShotListenerHearsTheFirstHittingCutTheSceneEventEveryOne) {
    TestRope a = Post({-1, 2});
    TestRope b = Post({1, 2});
    auto* counter = s.scene.CreateNode("Listener")->AddComponent<CutCounter>();
    slice->callback.push_back({&counter->node(), "Count"});
    int calls = 0;
    slice->RegisterSliceEvent([&] { ++calls; });
    Swipe({-2, 1.55f}, {0, 1.55f});
    WaitForBlade();
    Swipe({0, 1.55f}, {2, 1.55f});
    WaitForBlade();
    Swipe({-3, -3}, {3, -3});   // a miss raises nothing
    EXPECT_EQ(Slices(), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter->cuts, 2);   // the scene's event hears every cut that hits
    int replaced = 0;
    slice->RegisterSliceEvent([&] { calls += 100; });
    slice->RegisterSliceEvent([&] { ++replaced; });   // a second registration replaces the first
    slice->OnSlice();
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SwipeTest, ACutRopeIsNotCutAgainBySwipes) {
    TestRope rope = s.MakeRope("Rope", {0, 4}, 12, End::World, End::Ball);
    s.Frame();
    Swipe({-1, 2.35f}, {1, 2.35f});   // segment 5
    ASSERT_EQ(Slices(), 1);
    WaitForBlade();
    Swipe({-1, 3.5f}, {1, 3.5f});     // across what still dangles
    EXPECT_EQ(Slices(), 1);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(ObjectScene::Active(rope, i));
}

TEST_F(SwipeTest, DeactiveStopsTheBladeAndActiveSwipesAgain) {
    TestRope post = Post({1, 2});
    Swipe({-3, -2}, {3, -2});
    ASSERT_FALSE(slice->canSlice);
    slice->Deactive();
    EXPECT_FALSE(blade->activeSelf());
    EXPECT_TRUE(slice->canSlice);
    EXPECT_FALSE(slice->node().activeSelf());
    Swipe({0, 1.55f}, {2, 1.55f});   // nothing reads swipes now
    EXPECT_TRUE(ObjectScene::Active(post, 1));
    slice->Active();
    Swipe({0, 1.55f}, {2, 1.55f});
    EXPECT_FALSE(ObjectScene::Active(post, 1));

    // Ended with the finger down on an armed swipe: the next attempt shows no old line or blade.
    WaitForBlade();
    Down({-2, -2});
    Hold({0, -2});
    Hold({0, -2});
    ASSERT_EQ(line->positionCount(), 2);
    slice->Deactive();
    slice->Active();
    s.Frame();
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_FALSE(blade->activeSelf());
}

}  // namespace
}  // namespace kegloop::testing

namespace kegloop::testing {
namespace {

TEST_F(SwipeTest, APressThatBeginsOnTheUIIsNoSwipe) {
    s.MakeRope("Rope", {0, 4}, 12, End::World, End::Ball);
    Node* canvas = s.scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Node* button = s.scene.CreateNode("Button", canvas);
    button->AddComponent<engine::RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {4000, 4000});
    button->AddComponent<engine::Image>();
    s.Frame();
    Swipe({-1, 2.35f}, {1, 2.35f});
    EXPECT_EQ(Ready(), 0);
    EXPECT_EQ(Released(), 0);
    EXPECT_EQ(Slices(), 0);
    EXPECT_TRUE(slice->canSlice);
    canvas->SetActive(false);  // the same stroke off the UI cuts
    Swipe({-1, 2.35f}, {1, 2.35f});
    EXPECT_EQ(Slices(), 1);
}

}  // namespace
}  // namespace kegloop::testing
