// Pointer routing over screen-space UI: the topmost graphic under the primary pointer
// picks the node that gets pointer down, up and click.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// Records pointer messages like the game's press-animated buttons receive them.
class PointerLog : public Component {
    ENGINE_COMPONENT(PointerLog)
public:
    // The first three count pointer messages sent to this node. The calls and the last argument
    // come from button actions, which reach their methods by name.
    int downs = 0, ups = 0, clicks = 0, calls = 0;
    std::string lastArg;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent&) override { ++ups; }
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
    void Called() { ++calls; }
    void CalledWith(const std::string& s) { lastArg = s; }
    // Starts from the base class's table, adds the two names that button actions use, and is built
    // once on first use. A method missing from the table cannot be found by name.
    const MethodTable* Methods() const override {
        static const MethodTable t =
            MethodTable(Component::Methods()).Add("Called", &PointerLog::Called).Add("CalledWith", &PointerLog::CalledWith);
        return &t;
    }
};

// A 1080×1920 canvas shown on a 540×960 screen: one canvas unit is half a pixel.
class PointerRoutingTest : public ::testing::Test {
protected:
    PointerRoutingTest() {
        // Input is static and outlives each test, so it is cleared here and again in the
        // destructor; a pointer left down or a screen size would otherwise reach the next test.
        Input::Reset();
        Input::SetScreenSize({540, 960});
        canvasNode = scene.CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
    }
    ~PointerRoutingTest() override { Input::Reset(); }

    // A node with an image of `size` canvas units centred at `at` (from the canvas centre).
    Node* Box(const char* name, Vec2 at, Vec2 size, Node* parent = nullptr) {
        // Without a parent the box goes straight onto the canvas. New children are drawn after
        // earlier ones, so the order of Box() calls decides which of two overlapping boxes is on
        // top.
        Node* n = scene.CreateNode(name, parent ? parent : canvasNode);
        n->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, size);
        n->SetLocalPosition({at.x, at.y, 0});
        // The image is what the pointer can hit. The node itself needs a handler to receive the
        // message, otherwise a parent gets it.
        n->AddComponent<Image>();
        return n;
    }
    // Screen pixel of a canvas point given from the canvas centre.
    static Vec2 Pixel(Vec2 canvasPoint) { return {270 + canvasPoint.x * 0.5f, 480 - canvasPoint.y * 0.5f}; }

    void Press(Vec2 canvasPoint) { Event(InputEvent::Type::PointerDown, canvasPoint); }
    void Release(Vec2 canvasPoint) { Event(InputEvent::Type::PointerUp, canvasPoint); }
    void Tap(Vec2 canvasPoint) {
        Press(canvasPoint);
        Release(canvasPoint);
    }
    // Gives each event a frame of its own. The order matters: BeginFrame() empties the event list,
    // Apply() adds to it, and Frame() lets the scene deliver it.
    void Event(InputEvent::Type type, Vec2 canvasPoint) {
        Input::BeginFrame();
        // Converts to screen pixels, where y runs down: the canvas point (100, -300) becomes (270
        // + 50, 480 + 150) = (320, 630).
        Input::Apply({type, Pixel(canvasPoint)});
        scene.Frame(1.0 / 60);
    }

    Scene scene;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(PointerRoutingTest, TappingAButtonDeliversDownUpAndClickToItsNode) {
    Node* play = Box("Play", {0, -300}, {400, 150});
    auto* button = play->AddComponent<Button>();
    auto* log = play->AddComponent<PointerLog>();
    int clicks = 0;
    button->onClick.push_back([&] { ++clicks; });

    // Off the centre but inside: the box reaches 200 units to each side and 75 up and down.
    Press({100, -300});
    EXPECT_EQ(log->downs, 1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(scene.System<UISystem>().PointerOverUI());
    Release({100, -300});
    EXPECT_EQ(log->ups, 1);
    EXPECT_EQ(log->clicks, 1);
    EXPECT_EQ(clicks, 1);

    // The box ends at x = 200, so this tap lands on empty canvas and the counter has to stay at
    // one.
    Tap({300, -300});  // beside the button
    EXPECT_EQ(log->downs, 1);
    EXPECT_FALSE(scene.System<UISystem>().PointerOverUI());
}

TEST_F(PointerRoutingTest, AButtonUnderAPopupGetsNoPointerDownWhileThePopupCoversIt) {
    Node* button = Box("Settings", {0, 0}, {300, 300});
    auto* buttonLog = button->AddComponent<PointerLog>();
    Node* popup = scene.CreateNode("Popup", canvasNode);
    // The popup has no graphic of its own. It is reached only through its children, whose images
    // take the hit and pass it up.
    popup->AddComponent<RectTransform>()->Stretch();
    auto* popupLog = popup->AddComponent<PointerLog>();
    // The zero size is a placeholder, replaced by the stretch on the next line.
    Node* backdrop = Box("Backdrop", {0, 0}, {0, 0}, popup);
    backdrop->GetComponent<RectTransform>()->Stretch();  // covers the whole screen
    Box("Window", {0, 400}, {600, 400}, popup);

    Tap({0, 0});
    EXPECT_EQ(buttonLog->downs, 0);
    EXPECT_EQ(popupLog->downs, 1) << "the backdrop only shows things: the popup gets the press";

    // An inactive popup drops out of picking together with its children, so the same tap now
    // reaches the button.
    popup->SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(buttonLog->downs, 1);

    // Drawn later means on top, also between siblings.
    popup->SetActive(true);
    // The last index puts the button after the popup among the canvas's children. The popup is
    // active and still covers the point, so only the sibling order can explain the second press.
    button->SetSiblingIndex(canvasNode->ChildCount() - 1);
    Tap({0, 0});
    EXPECT_EQ(buttonLog->downs, 2);
}

TEST_F(PointerRoutingTest, ShowOnlyChildrenPassThePointerToTheirButton) {
    Node* button = Box("Next", {0, 0}, {300, 300});
    auto* log = button->AddComponent<PointerLog>();
    Box("Icon", {0, 0}, {200, 200}, button);            // an image child: passes up
    Node* text = scene.CreateNode("Text", button);      // a label: no pointer by default
    text->AddComponent<RectTransform>()->Stretch();
    text->AddComponent<Label>()->text = "Next";
    // The point lies inside both the icon, which reaches 100 units each way, and the label.
    // Neither has a handler, so the button's node gets one press, not one per graphic.
    Tap({50, 50});
    EXPECT_EQ(log->downs, 1);
    EXPECT_EQ(log->clicks, 1);

    // Covers 60 to 140 on both axes, so it would not have been under the earlier tap at (50, 50).
    Node* own = Box("Badge", {100, 100}, {80, 80}, button);  // a child with behaviour of its own
    auto* badge = own->AddComponent<PointerLog>();
    Tap({100, 100});
    EXPECT_EQ(badge->downs, 1);
    // The badge has a handler and keeps the press; the search for a receiver stops at the first
    // node that has one.
    EXPECT_EQ(log->downs, 1);
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverThePressedNode) {
    Node* a = Box("A", {-300, 0}, {200, 200});
    Node* b = Box("B", {300, 0}, {200, 200});
    auto* logA = a->AddComponent<PointerLog>();
    auto* logB = b->AddComponent<PointerLog>();
    Press({-300, 0});
    Release({300, 0});  // dragged off onto B
    EXPECT_EQ(logA->ups, 1) << "the pressed node hears the release";
    EXPECT_EQ(logA->clicks, 0);
    // The counters only go up, so a sum of zero proves that each of them is zero.
    EXPECT_EQ(logB->downs + logB->ups + logB->clicks, 0);
}

// Events quicker than a frame keep their order and their own positions: a release on A
// and a new press on B within one frame are A's release and B's press, and a whole tap
// within a frame is a click.
TEST_F(PointerRoutingTest, OneFramesEventsArriveInOrderEachWhereItWasMade) {
    Node* a = Box("A", {-300, 0}, {200, 200});
    Node* b = Box("B", {300, 0}, {200, 200});
    auto* logA = a->AddComponent<PointerLog>();
    auto* logB = b->AddComponent<PointerLog>();
    // Goes through a frame of its own, so A is already held when the hand-built frame begins with
    // its release.
    Press({-300, 0});
    Input::BeginFrame();
    Input::Apply({InputEvent::Type::PointerUp, Pixel({-300, 0})});
    Input::Apply({InputEvent::Type::PointerMove, Pixel({0, 0})});   // not held: a hover, not an event
    Input::Apply({InputEvent::Type::PointerDown, Pixel({300, 0})});
    Input::Apply({InputEvent::Type::PointerMove, Pixel({310, 0})});
    // Four events were applied and three are kept: the move between release and press has no
    // button held, while the one after the press is a drag.
    ASSERT_EQ(Input::PointerEvents().size(), 3u);
    EXPECT_EQ(Input::PointerEvents()[0].position, Pixel({-300, 0}));
    scene.Frame(1.0 / 60);
    EXPECT_EQ(logA->clicks, 1);
    EXPECT_EQ(logB->downs, 1);
    EXPECT_EQ(logB->ups, 0);

    Input::BeginFrame();
    // The list lasts for one frame only; a leftover press would be delivered a second time.
    EXPECT_TRUE(Input::PointerEvents().empty());
    Input::Apply({InputEvent::Type::PointerUp, Pixel({300, 0})});
    Input::Apply({InputEvent::Type::PointerDown, Pixel({-300, 0})});
    // A reaches only 100 units up from its centre, so a release at y = 500 is outside. The press
    // still counts on A, but its clicks stay at one.
    Input::Apply({InputEvent::Type::PointerUp, Pixel({-200, 500})});   // a press that slid off A
    scene.Frame(1.0 / 60);
    EXPECT_EQ(logB->clicks, 1);
    EXPECT_EQ(logA->downs, 2);
    EXPECT_EQ(logA->clicks, 1);

    // A frame of a very busy pointer merges moves but loses no press or release.
    Input::BeginFrame();
    Input::Apply({InputEvent::Type::PointerDown, Pixel({0, 0})});
    // With the press and the release that makes 102 events, and the list stops at its fixed limit.
    // No frame is run, since only the contents of the list are checked.
    for (int i = 0; i < 100; ++i) Input::Apply({InputEvent::Type::PointerMove, Pixel({float(i), 0})});
    Input::Apply({InputEvent::Type::PointerUp, Pixel({99, 0})});
    auto events = Input::PointerEvents();
    // Stops on a wrong size before the ends of the list are read.
    ASSERT_EQ(events.size(), Input::kMaxPointerEvents);
    EXPECT_EQ(events.front().type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events.back().type, InputEvent::Type::PointerUp);
}

TEST_F(PointerRoutingTest, NonInteractableButtonsRunNoActionsButOthersStillHearThePointer) {
    // Stands outside the canvas and has no graphic: an action's target only needs a component with
    // the named method.
    Node* target = scene.CreateNode("Receiver");
    auto* receiver = target->AddComponent<PointerLog>();
    Node* n = Box("Shop", {0, 0}, {300, 300});
    auto* button = n->AddComponent<Button>();
    auto* log = n->AddComponent<PointerLog>();
    // Both entries run on one click, in which the last field is the argument handed to the method.
    button->actions = {{target, "Called", ""}, {target, "CalledWith", "coins"}};
    Tap({0, 0});
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->lastArg, "coins");

    button->SetInteractable(false);
    // No frame has run since the switch, so the tint has to be applied at once and not by a later
    // update.
    EXPECT_EQ(n->GetComponent<Image>()->stateTint, button->disabledTint);
    Tap({0, 0});
    EXPECT_EQ(receiver->calls, 1);
    // Being disabled stops the actions only; other components on the node still hear the press.
    EXPECT_EQ(log->downs, 2);

    Log::Capture capture;
    // Enabled again first, because a disabled button would not get as far as looking for the
    // missing target, and nothing would be logged.
    button->SetInteractable(true);
    button->actions = {{nullptr, "Called", ""}};
    Tap({0, 0});
    EXPECT_TRUE(capture.Contains("has no target node"));
}

TEST_F(PointerRoutingTest, HigherCanvasesAndRaycastBlockingDecideWhoIsOnTop) {
    Node* low = Box("Low", {0, 0}, {400, 400});
    auto* lowLog = low->AddComponent<PointerLog>();
    Node* overlayNode = scene.CreateNode("Overlay");
    auto* overlay = overlayNode->AddComponent<Canvas>();
    // Both boxes cover the centre at the same size, so the canvases' order decides which one is
    // hit.
    overlay->sortingOrder = 5;
    Node* high = scene.CreateNode("High", overlayNode);
    high->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {400, 400});
    high->AddComponent<Image>();
    auto* highLog = high->AddComponent<PointerLog>();

    Tap({0, 0});
    EXPECT_EQ(highLog->downs, 1);
    EXPECT_EQ(lowLog->downs, 0);

    // Switches off picking for the whole canvas from its root, although the image below still asks
    // for the pointer. The press falls through to the lower canvas.
    overlayNode->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({0, 0});
    EXPECT_EQ(lowLog->downs, 1);

    // The opposite arrangement: the group blocks again and only the single image opts out. The
    // handler on its node does not help, because without a hit graphic nothing leads to it.
    high->GetComponent<Image>()->raycastTarget = false;
    overlayNode->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    Tap({0, 0});
    EXPECT_EQ(lowLog->downs, 2) << "a graphic that takes no pointer covers nothing";
}

namespace {
// Game input that ignores presses on UI, updated before any canvas.
class SwipeProbe : public Component {
    ENGINE_COMPONENT(SwipeProbe)
public:
    int worldPresses = 0;
    void Update() override {
        // Asks about the UI in the same frame as the press. The press flag holds for that one
        // frame, so each press is counted at most once.
        if (Input::PointerDown() && !scene().System<UISystem>().PointerOverUI()) ++worldPresses;
    }
};
}  // namespace

// The answer has to fit the press being handled, not the previous pointer position, even when the
// game's component asks before the UI has had its turn.
TEST(PointerOverUITest, GameInputThatAsksFirstStillSeesThisFramesPress) {
    Input::Reset();
    Input::SetScreenSize({540, 960});
    Scene scene;
    // Created before the canvas so that its update comes first.
    auto* swipe = scene.CreateNode("Swipe")->AddComponent<SwipeProbe>();
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node* pause = scene.CreateNode("Pause", canvas);
    pause->AddComponent<RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {200, 200});
    pause->AddComponent<Image>();
    // One frame without input, so that the nodes are up and running before the first press.
    scene.RunFrames(1);
    // Button, empty corner, button again. An answer one event late would count the first and third
    // press and miss the second, giving 2 instead of 1.
    for (Vec2 at : {Vec2{270, 480}, Vec2{20, 20}, Vec2{270, 480}}) {
        Input::BeginFrame();
        Input::Apply({InputEvent::Type::PointerDown, at});
        scene.Frame(1.0 / 60);
        Input::BeginFrame();
        Input::Apply({InputEvent::Type::PointerUp, at});
        scene.Frame(1.0 / 60);
    }
    EXPECT_EQ(swipe->worldPresses, 1) << "only the press beside the pause button reaches the game";
    Input::Reset();
}
