// The press-animated buttons of the HUD and the panels: the bound action runs once, at the
// end of the press clip, without waiting for the finger to lift; a button whose animator is
// missing still works (on pointer down) and says what is wrong once.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Methods.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/PressButtons.h"

using namespace kegloop;

namespace {

// Checks ButtonAnim in a small scene of its own, without the game. The button holds an action that
// names a node and the method "Hit", and Recorder on that node counts the calls that arrive.
// MakeButton wires the two together, then Pointer and Run feed input and frames, so a test reads
// the count before and after the press clip's time has passed.
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    int calls = 0;
    void Hit() { ++calls; }
    // An action names its method by string, so Hit has to be in this table to be reached. The
    // table extends the base component's and is built once, on the first call.
    const engine::MethodTable* Methods() const override {
        static const engine::MethodTable t = engine::MethodTable(Component::Methods()).Add("Hit", &Recorder::Hit);
        return &t;
    }
};

class PressButtonTest : public ::testing::Test {
protected:
    // Input is static and some tests end with the finger still down, so it is reset both here and
    // in TearDown to keep a held pointer out of the next test.
    void SetUp() override {
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        engine::Node* canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<engine::Canvas>();
        recorder = scene.CreateNode("Target")->AddComponent<Recorder>();
        buttonNode = scene.CreateNode("Button", canvas);
        // Anchored at the middle of the canvas, so the fixed point Pointer uses, 270,480 on a
        // 540x960 screen, lands on it.
        buttonNode->AddComponent<engine::RectTransform>()->SetAnchorAndSize({0.5f, 0.5f}, {300, 300});
        buttonNode->AddComponent<engine::Image>();
    }
    void TearDown() override { engine::Input::Reset(); }

    // The animator goes on before the button, and two frames run so that both have started before
    // the first touch. Without it the button has to take its fallback path.
    ButtonAnim* MakeButton(bool withAnimator) {
        if (withAnimator)
            buttonNode->AddComponent<engine::Animator>()->controller.SetPath("anim/ui/button_press.json");
        auto* b = buttonNode->AddComponent<ButtonAnim>();
        b->actions.push_back({&recorder->node(), "Hit", ""});
        scene.RunFrames(2);
        return b;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            scene.Frame(1.0 / 60);
        }
    }
    // One event per frame: a down and an up sent by two calls are seen in two successive frames.
    void Pointer(engine::InputEvent::Type type) {
        engine::Input::BeginFrame();
        engine::Input::Apply({type, {270, 480}});
        scene.Frame(1.0 / 60);
    }

    engine::Scene scene;
    Recorder* recorder = nullptr;
    engine::Node* buttonNode = nullptr;
};

}  // namespace

TEST_F(PressButtonTest, ActsOnceAtTheEndOfThePressWithoutARelease) {
    MakeButton(true);
    Pointer(engine::InputEvent::Type::PointerDown);
    EXPECT_EQ(recorder->calls, 0) << "the press plays first";
    Run(30);
    EXPECT_EQ(recorder->calls, 1) << "the finger is still down";
    Pointer(engine::InputEvent::Type::PointerUp);

    // Four frames hold two whole taps, so the second lands while the first one's clip is still
    // playing. The count goes from 1 to 2, not 3.
    Pointer(engine::InputEvent::Type::PointerDown);
    Pointer(engine::InputEvent::Type::PointerUp);
    Pointer(engine::InputEvent::Type::PointerDown);  // a second tap during the press
    Pointer(engine::InputEvent::Type::PointerUp);
    Run(30);
    EXPECT_EQ(recorder->calls, 2);
}

TEST_F(PressButtonTest, PressesTheSameWhileTheGameClockStandsStill) {
    MakeButton(true);
    engine::Time::SetTimeScale(0);
    Pointer(engine::InputEvent::Type::PointerDown);
    Run(30);
    // The scale is static, so it goes back to 1 before the check and later tests get a running
    // clock even if the check fails.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(recorder->calls, 1);
}

TEST_F(PressButtonTest, WithoutAnAnimatorItActsOnPointerDownAndSaysSoOnce) {
    // Capturing starts before the button exists, so the message is counted whether it comes at
    // start-up or at the first press.
    engine::Log::Capture log;
    MakeButton(false);
    // No frames are run for a clip: each tap counts by its own two frames, giving 2 calls but a
    // single message.
    for (int i = 0; i < 2; ++i) {
        Pointer(engine::InputEvent::Type::PointerDown);
        Pointer(engine::InputEvent::Type::PointerUp);
    }
    EXPECT_EQ(recorder->calls, 2);
    EXPECT_EQ(log.Count("no animator"), 1);
}

TEST_F(PressButtonTest, NotInteractableIgnoresPresses) {
    ButtonAnim* b = MakeButton(true);
    // The animator is present and 30 frames are enough for a normal press, so a count of 0 can
    // come only from this flag.
    b->interactable = false;
    Pointer(engine::InputEvent::Type::PointerDown);
    Run(30);
    EXPECT_EQ(recorder->calls, 0);
}
