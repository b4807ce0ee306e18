// The animator: states, transitions on bool and trigger parameters, clip sampling and
// animation events that call methods by name on the node's components.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatedVisual.h"
#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ArtCache.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using nlohmann::json;

namespace {


// Counts the calls animation events make, like a press-animated button would.
class PressButton : public Component {
    ENGINE_COMPONENT(PressButton)
public:
    int sfx = 0, actions = 0, closes = 0;
    int lastArg = 0;
    // While true, DoActive clears the bool that started the press, so the animator can rest in
    // Idle and not press again. Tests whose controller has no "Active" parameter turn it off
    // before the event comes, because setting an unknown parameter is logged as misuse.
    bool clearActiveOnAction = true;
    // Makes ClosePanel switch its own node off while the animator is still inside the step that
    // raised the event.
    bool hideOnClose = false;
    void Sfx() { ++sfx; }
    void DoActive() {
        ++actions;
        // Needs an Animator on the same node, since the result is not checked.
        if (clearActiveOnAction) GetComponent<Animator>()->SetBool("Active", false);
    }
    void ClosePanel() {
        ++closes;
        if (hideOnClose) node().SetActive(false);
    }
    void Hit(int n) { lastArg = n; }
    // Animation events find their method through this table, so the names must match the "fn"
    // texts in the clips exactly. It starts from the base class's table to keep the inherited
    // names, and it is static so that the returned pointer stays valid.
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable(Component::Methods())
                                         .Add("Sfx", &PressButton::Sfx)
                                         .Add("DoActive", &PressButton::DoActive)
                                         .Add("ClosePanel", &PressButton::ClosePanel)
                                         .Add("Hit", &PressButton::Hit);
        return &t;
    }
};

// A UI-like graphic the colour keys reach through AnimatedVisual.
class Tint : public Component, public AnimatedVisual {
    ENGINE_COMPONENT(Tint)
public:
    // The starting colour and sprite differ from the first keys used below, so a test can tell
    // that a key was really applied.
    Color color = Color::White();
    std::string sprite = "art/a.svg";
    Color AnimatedColor() const override { return color; }
    void SetAnimatedColor(Color c) override { color = c; }
    void SetAnimatedSprite(const std::string& p) override { sprite = p; }
    std::string AnimatedSprite() const override { return sprite; }
};

// Builds a controller from text in memory, with "test.json" standing as its file name. Malformed
// JSON throws in json::parse and fails the test.
std::shared_ptr<const AnimatorController> Controller(const char* text) {
    return AnimatorController::FromJson(json::parse(text), "test", "test.json");
}

class AnimatorTest : public ::testing::Test {
protected:
    // Gives the node a PressButton and an Animator that runs the given controller. Called twice in
    // one test, it leaves button pointing at the latest PressButton, so tests with two animators
    // keep the returned pointers.
    Animator* Make(const char* controllerJson, Node* n = nullptr) {
        if (!n) n = scene.CreateNode("button");
        button = n->AddComponent<PressButton>();
        auto* a = n->AddComponent<Animator>();
        a->SetController(Controller(controllerJson));
        return a;
    }
    Scene scene;
    PressButton* button = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, PressAnimatedButtonRunsItsActionAtTheEndOfThePress) {
    Node* n = scene.CreateNode("play");
    button = n->AddComponent<PressButton>();
    auto* anim = n->AddComponent<Animator>();
    anim->controller.SetPath("anim/engine/button_press.json");

    scene.RunFrames(3);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetBool("Active", true);  // what the pointer-down handler does
    // Three frames are 0.05 s: the sound at the start of the press has come, the action at its end
    // has not.
    scene.RunFrames(3);
    EXPECT_TRUE(anim->IsInState("Press"));
    EXPECT_EQ(button->sfx, 1);
    EXPECT_EQ(button->actions, 0);
    EXPECT_LT(n->localScale().x, 1.0f);
    // 18 frames, or 0.3 s, have now passed since the press began, which is beyond the clip's 0.25
    // s.
    scene.RunFrames(15);  // the 0.25 s clip has ended
    EXPECT_EQ(button->actions, 1);
    // DoActive cleared the flag itself; left set, it would start another press as soon as Idle is
    // reached.
    EXPECT_FALSE(anim->GetBool("Active"));
    scene.RunFrames(2);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_FLOAT_EQ(n->localScale().x, 1.0f);

    anim->SetBool("Active", true);
    // Half a second would have room for a second press, so one more action shows that each press
    // acts once.
    scene.RunFrames(30);
    EXPECT_EQ(button->actions, 2);
    EXPECT_EQ(button->sfx, 2);
}

TEST_F(AnimatorTest, EventAtTheEndOfAClipCallsItsMethodOncePerPlay) {
    auto* a = Make(R"({"states": {"Pop": {"clip": {"length": 0.5,
        "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 90}]}],
        "events": [{"t": 0.5, "fn": "DoActive"}]}}}})");
    // This controller has no "Active" parameter for DoActive to clear.
    button->clearActiveOnAction = false;
    // The clip lasts 30 frames, so the event is still one frame away here and comes with the next
    // one.
    scene.RunFrames(29);
    EXPECT_EQ(button->actions, 0);
    scene.RunFrames(1);
    EXPECT_EQ(button->actions, 1);
    scene.RunFrames(120);  // the clip stays on its last frame
    EXPECT_EQ(button->actions, 1);
    EXPECT_FLOAT_EQ(a->node().localRotation(), 90);
    // Play rewinds the state and arms its events again, so the same clip can call DoActive a
    // second time.
    a->Play("Pop");
    EXPECT_FLOAT_EQ(a->node().localRotation(), 0) << "Play samples at once";
    scene.RunFrames(40);
    EXPECT_EQ(button->actions, 2);
}

TEST_F(AnimatorTest, LoopingClipRaisesItsEventsOnEveryLap) {
    Make(R"({"states": {"Spin": {"clip": {"length": 0.5, "loop": true,
        "events": [{"t": 0, "fn": "Sfx"}, {"t": 0.25, "fn": "Hit", "arg": 7}, {"t": 0.5, "fn": "ClosePanel"}]}}}})");
    // 59 frames are 0.98 s. The start event has come at 0 and at 0.5 s, but the end event only at
    // 0.5 s, because the second lap is not over yet.
    scene.RunFrames(59);  // laps start at 0 and 0.5
    EXPECT_EQ(button->sfx, 2);
    EXPECT_EQ(button->lastArg, 7);
    EXPECT_EQ(button->closes, 1) << "the first lap's end";
    // Frame 61 lies past 1.0 s, so one lap's end and the next lap's start have both been raised.
    scene.RunFrames(2);
    EXPECT_EQ(button->sfx, 3) << "the lap that starts at 1.0 s";
    EXPECT_EQ(button->closes, 2);
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    // Idle has no clip, and only the transition out of Idle listens to "Hit"; Shake leaves by its
    // exit time alone.
    auto* a = Make(R"({"parameters": {"Hit": "trigger"}, "entry": "Idle",
        "states": {"Idle": null, "Shake": {"clip": {"length": 0.1}}},
        "transitions": [{"from": "Idle", "to": "Shake", "when": "Hit"},
                        {"from": "Shake", "to": "Idle", "exitTime": 1}]})");
    a->SetTrigger("Hit");
    scene.RunFrames(1);
    EXPECT_TRUE(a->IsInState("Shake"));
    // Shake lasts 6 frames, so 8 are enough to be back in Idle.
    scene.RunFrames(8);
    EXPECT_TRUE(a->IsInState("Idle"));
    scene.RunFrames(10);
    EXPECT_TRUE(a->IsInState("Idle")) << "the trigger was used up by the first transition";

    // A trigger nothing listens to yet waits until a transition uses it.
    a->Play("Shake");
    // Set during Shake, the trigger has no transition to use it, so it stays pending while Shake
    // runs out.
    a->SetTrigger("Hit");
    // Steps one frame at a time to stop in the very frame that reaches Idle, as the pending
    // trigger leaves it again in the next. The limit of 20 ends the loop if Shake never does.
    for (int i = 0; i < 20 && a->IsInState("Shake"); ++i) scene.RunFrames(1);
    EXPECT_TRUE(a->IsInState("Idle"));
    scene.RunFrames(1);
    EXPECT_TRUE(a->IsInState("Shake"));
    a->ResetTrigger("Hit");
}

TEST_F(AnimatorTest, TransitionWithADurationBlendsTheStatesValues) {
    // Both states key position.x, which therefore blends from 0 to 10, while only Right keys the
    // rotation. The way back has no duration and is a cut.
    auto* a = Make(R"({"parameters": {"Go": false}, "entry": "Left", "states": {
        "Left": {"clip": {"tracks": [{"property": "position.x", "keys": [{"t": 0, "v": 0}]},
                                     {"property": "active", "keys": [{"t": 0, "v": true}]}]}},
        "Right": {"clip": {"tracks": [{"property": "position.x", "keys": [{"t": 0, "v": 10}]},
                                      {"property": "rotation", "keys": [{"t": 0, "v": 30}]}]}}},
        "transitions": [{"from": "Left", "to": "Right", "when": "Go", "duration": 0.5},
                        {"from": "Right", "to": "Left", "when": "!Go"}]})");
    scene.RunFrames(2);
    a->SetBool("Go", true);
    scene.RunFrames(15);  // the transition fires in the first of these, then 0.25 s of blend
    // The new state counts as the current one from the start of the blend, not from its end.
    EXPECT_TRUE(a->IsInState("Right"));
    // The blend takes 30 frames, so x moves about 0.33 a frame. A tolerance of 0.2 accepts no
    // blend that is a whole frame early or late.
    EXPECT_NEAR(a->node().localPosition().x, 5, 0.2f);
    EXPECT_FLOAT_EQ(a->node().localRotation(), 30) << "what only the new state keys is set at once";
    // 31 frames in all, one more than the blend needs.
    scene.RunFrames(16);
    EXPECT_FLOAT_EQ(a->node().localPosition().x, 10);
    a->SetBool("Go", false);  // a cut back
    scene.RunFrames(1);
    EXPECT_FLOAT_EQ(a->node().localPosition().x, 0);
}

TEST_F(AnimatorTest, ExitTimeOnALoopWaitsForThatPointOfTheLap) {
    // On a looping clip an exitTime of 1 means the end of the current lap, so a condition that
    // comes true in mid-lap waits for it.
    auto* a = Make(R"({"parameters": {"Go": false}, "entry": "Bob", "states": {
        "Bob": {"clip": {"length": 0.5, "loop": true}}, "Rest": null},
        "transitions": [{"from": "Bob", "to": "Rest", "when": "Go", "exitTime": 1}]})");
    struct Case {
        int framesBeforeGo;   // 30 frames a lap
        int framesToRest;     // from Go to the state change, give or take one
    } cases[] = {
        {10, 21},  // Go mid-lap: the lap ends at frame 30, the move comes one step after
        {40, 21},  // the same in the second lap
        {29, 2},   // Go just before the lap ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesBeforeGo);
        // Play returns to the start of Bob from wherever the last case ended, and Go has to be
        // cleared because that case left it true. With 40 frames before Go, the second lap ends at
        // frame 60: 20 more frames and one step make 21.
        a->Play("Bob");
        a->SetBool("Go", false);
        scene.RunFrames(c.framesBeforeGo);
        a->SetBool("Go", true);
        int frames = 0;
        // The limit of 100 turns a transition that never fires into a failed check and not an
        // endless loop.
        while (a->IsInState("Bob") && frames < 100) {
            scene.RunFrames(1);
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesToRest, 1);  // 1/60 s steps sum to a lap give or take a step
    }
}

TEST_F(AnimatorTest, RealTimeAnimatorAdvancesWhileTheGameClockIsStopped) {
    // A printf pattern: its one %s takes the realTime value, so both animators run the same clip
    // and differ in their clock alone. The rotation turns at 60 degrees a second.
    const char* controllerJson = R"({"realTime": %s, "states": {"Turn": {"clip": {
        "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 60}]}]}}}})";
    // snprintf cuts off text that does not fit, so a longer pattern needs larger buffers or the
    // JSON will no longer parse.
    char scaledText[512], realText[512];
    std::snprintf(scaledText, sizeof scaledText, controllerJson, "false");
    std::snprintf(realText, sizeof realText, controllerJson, "true");
    Animator* scaled = Make(scaledText, scene.CreateNode("scaled"));
    Animator* real = Make(realText, scene.CreateNode("real"));
    Time::SetTimeScale(0);
    // 30 frames are 0.5 s of real time, which makes 30 degrees, while the game clock adds nothing.
    scene.RunFrames(30);
    EXPECT_FLOAT_EQ(scaled->StateTime(), 0);
    EXPECT_FLOAT_EQ(scaled->node().localRotation(), 0);
    EXPECT_NEAR(real->StateTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(real->node().localRotation(), 30, 0.01f);
    Time::SetTimeScale(0.5f);
    // At half speed the same 30 frames add 0.25 s to the scaled animator, which starts from 0
    // because it stood still before.
    scene.RunFrames(30);
    EXPECT_NEAR(scaled->StateTime(), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, ClipsSampleEveryKindOfKey) {
    Node* n = scene.CreateNode("thing");
    // Tracks with the path "Icon" act on this child, and those without a path act on n itself. The
    // alpha track therefore fades the SpriteRenderer on n, while the colour track reaches the Tint
    // on the child.
    Node* child = n->AddChild("Icon");
    auto* tint = child->AddComponent<Tint>();
    auto* sprite = n->AddComponent<SpriteRenderer>();
    auto* a = Make(R"({"states": {"S": {"clip": {"length": 1, "tracks": [
        {"property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [10, -4]}]},
        {"property": "scale.x", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1, "ease": "inQuad"}]},
        {"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 45, "ease": "step"}]},
        {"path": "Icon", "property": "color", "keys": [{"t": 0, "v": "#ff0000"}, {"t": 1, "v": "#0000ff80"}]},
        {"property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 0}]},
        {"path": "Icon", "property": "sprite", "keys": [{"t": 0, "v": "art/b.svg"}, {"t": 0.7, "v": "art/c.svg"}]},
        {"path": "Icon", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.9, "v": false}]}
    ]}}}})",
                   n);
    (void)a;
    // At frame 15, a quarter of the clip, x is 2.5 and y is -1, and inQuad gives the scale 0.25 *
    // 0.25 = 0.0625. The step key holds 0 until its time of 0.5 s, so frame 30 already shows 45.
    // The colour's alpha runs from 1 to 128/255, the value of the hex digits 80. The sprite and
    // active keys do not blend: they change between frames 30 and 45 (0.7 s) and between frames 45
    // and 60 (0.9 s).
    struct Case {
        int frames;  // frames so far (0.25 s steps below are 15 frames)
        float x, y, scaleX, rot, red, blue, alpha, spriteAlpha;
        const char* sprite;
        bool iconActive;
    } cases[] = {
        {15, 2.5f, -1, 0.0625f, 0, 0.75f, 0.25f, 1 - 0.25f * (1 - 128 / 255.0f), 0.75f, "art/b.svg", true},
        {30, 5, -2, 0.25f, 45, 0.5f, 0.5f, 1 - 0.5f * (1 - 128 / 255.0f), 0.5f, "art/b.svg", true},
        {45, 7.5f, -3, 0.5625f, 45, 0.25f, 0.75f, 1 - 0.75f * (1 - 128 / 255.0f), 0.25f, "art/c.svg", true},
        {60, 10, -4, 1, 45, 0, 1, 128 / 255.0f, 0, "art/c.svg", false},
    };
    int done = 0;
    for (const Case& c : cases) {
        // The rows are points on one continuous play, so only the frames since the last row are
        // run.
        scene.RunFrames(c.frames - done);
        done = c.frames;
        SCOPED_TRACE(c.frames);
        EXPECT_NEAR(n->localPosition().x, c.x, 1e-3f);
        EXPECT_NEAR(n->localPosition().y, c.y, 1e-3f);
        EXPECT_NEAR(n->localScale().x, c.scaleX, 1e-3f);
        EXPECT_FLOAT_EQ(n->localScale().y, 1) << "channels without keys keep their value";
        EXPECT_NEAR(n->localRotation(), c.rot, 1e-3f);
        EXPECT_NEAR(tint->color.r, c.red, 1e-3f);
        EXPECT_NEAR(tint->color.b, c.blue, 1e-3f);
        EXPECT_NEAR(tint->color.a, c.alpha, 1e-3f);
        EXPECT_NEAR(sprite->color.a, c.spriteAlpha, 1e-3f) << "alpha reaches the sprite renderer";
        EXPECT_EQ(tint->sprite, c.sprite);
        EXPECT_EQ(child->activeSelf(), c.iconActive);
    }
}

TEST_F(AnimatorTest, EnablingAgainResetsParametersStateAndAnimatedValues) {
    Node* popup = scene.CreateNode("popup");
    auto* a = Make(R"({"parameters": {"Close": false}, "entry": "Open", "states": {
        "Open": {"clip": {"tracks": [{"property": "scale", "keys": [{"t": 0, "v": 1}]}]}},
        "Closing": {"clip": {"length": 0.2,
            "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 0.2, "v": 0}]}],
            "events": [{"t": 0.2, "fn": "ClosePanel"}]}}},
        "transitions": [{"from": "Open", "to": "Closing", "when": "Close"}]})",
                   popup);
    // Set before the first frame, so this is the value the animator has to remember when its own
    // scale of 1 takes over.
    popup->SetLocalScale({2, 2, 1});
    button->hideOnClose = true;
    scene.RunFrames(2);
    a->SetBool("Close", true);  // first step of closing
    // The closing clip lasts 12 frames, and one more leaves room for the transition.
    scene.RunFrames(13);
    EXPECT_EQ(button->closes, 1);
    EXPECT_FALSE(popup->activeSelf()) << "second step: the event closed it";

    // Switching the node on resets the animator at once: the three checks below run before any
    // further frame.
    popup->SetActive(true);  // opened again
    EXPECT_FALSE(a->GetBool("Close"));
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_FLOAT_EQ(popup->localScale().x, 2) << "values from before the first play come back";
    // Longer than the whole closing clip, so a Close flag that had survived would have closed the
    // popup again.
    scene.RunFrames(20);
    EXPECT_EQ(button->closes, 1);

    // With this set, switching off and on is no longer a reset. No frame runs after SetBool, so
    // the flag is read before the closing could begin.
    a->keepStateOnDisable = true;
    a->SetBool("Close", true);
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_TRUE(a->GetBool("Close"));
}

TEST_F(AnimatorTest, AnEventThatSwitchesTheNodeOffEndsTheStep) {
    // The two events lie 0.01 s apart, less than a frame. Once the first has switched the node
    // off, the second must not follow, even where the same step would reach both.
    auto* a = Make(R"({"states": {"S": {"clip": {"length": 0.1,
        "events": [{"t": 0.05, "fn": "ClosePanel"}, {"t": 0.06, "fn": "Sfx"}]}}}})");
    button->hideOnClose = true;
    // 10 frames run well past both event times and the end of the clip.
    scene.RunFrames(10);
    EXPECT_EQ(button->closes, 1);
    EXPECT_EQ(button->sfx, 0);
    EXPECT_FALSE(a->node().activeSelf());
}

TEST_F(AnimatorTest, MisuseLogsWhatToFixAndChangesNothing) {
    Log::Capture log;
    // One parameter of each kind, so each setter can be tried on the wrong one as well as on a
    // missing name.
    auto* a = Make(R"({"parameters": {"Active": false, "Go": "trigger"}, "states": {"Idle": null}})");
    a->SetBool("Close", true);
    EXPECT_TRUE(log.Contains("parameter \"Close\" does not exist"));
    a->SetTrigger("Active");
    EXPECT_TRUE(log.Contains("on a bool parameter"));
    a->SetBool("Go", true);
    EXPECT_TRUE(log.Contains("on a trigger parameter"));
    a->Play("Nowhere");
    EXPECT_TRUE(log.Contains("no state \"Nowhere\""));
    EXPECT_TRUE(a->IsInState("Idle"));

    // An animator without a controller must take these calls and run its frames with nothing but a
    // log line.
    Node* bare = scene.CreateNode("bare");
    auto* none = bare->AddComponent<Animator>();
    none->SetBool("Close", true);
    none->Play("Open");
    scene.RunFrames(2);
    EXPECT_TRUE(log.Contains("without a controller"));
    EXPECT_FALSE(none->HasParameter("Close"));
}

TEST_F(AnimatorTest, BadControllersAndClipsNameTheFileAndPointer) {
    // Each row pairs a faulty controller with a piece of the message it must log, mostly the JSON
    // pointer to the faulty value. "/transitions/0/when/0" is the first condition of the first
    // transition.
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {R"({"states": {}})", "/states"},
        {R"({"states": {"A": null}, "entry": "B"})", "/entry"},
        {R"({"parameters": {"X": 3}, "states": {"A": null}})", "/parameters/X"},
        {R"({"states": {"A": null}, "transitions": [{"from": "A", "to": "Z", "when": "X"}]})", "/transitions/0/to"},
        {R"({"states": {"A": null}, "transitions": [{"from": "A", "to": "A", "when": "X"}]})", "/transitions/0/when/0"},
        {R"({"parameters": {"T": "trigger"}, "states": {"A": null},
            "transitions": [{"from": "A", "to": "A", "when": "!T"}]})", "cannot be negated"},
        {R"({"states": {"A": null}, "transitions": [{"from": "A", "to": "A"}]})", "needs \"when\" or \"exitTime\""},
        {R"({"states": {"A": null}, "transitions": [{"from": "A", "to": "A", "exitTime": 1, "duration": "slow"}]})",
         "/transitions/0/duration"},
        {R"({"states": {"A": {"clip": {"tracks": [{"property": "size", "keys": [{"t": 0, "v": 1}]}]}}}})",
         "/tracks/0/property"},
        {R"({"states": {"A": {"clip": {"tracks": [{"property": "color", "keys": [{"t": 0, "v": "red"}]}]}}}})",
         "/tracks/0/keys/0/v"},
        {R"({"states": {"A": {"clip": {"tracks": [{"property": "rotation",
            "keys": [{"t": 1, "v": 0}, {"t": 0.5, "v": 1}]}]}}}})", "/tracks/0/keys/1/t"},
        {R"({"states": {"A": {"clip": {"tracks": [{"property": "rotation",
            "keys": [{"t": 0, "v": 0, "ease": "wobbly"}]}]}}}})", "/tracks/0/keys/0/ease"},
        {R"({"states": {"A": {"clip": {"events": [{"t": 0, "function": "X"}]}}}})", "/events/0"},
        {R"({"states": {"A": "anim/engine/missing.clip.json"}})", "missing.clip.json"},
        {R"({"parameters": {"Active": false}, "states": {"Press": {"clip": {"length": 0.25,
            "events": [{"t": 0.25, "fn": "DoActive"}]}}, "Idle": null},
            "transitions": [{"from": "Press", "to": "Idle", "exitTime": 0.8}]})", "before its event DoActive"},
    };
    // The last row is well formed but loses an event: exitTime 0.8 leaves the 0.25 s clip at 0.2
    // s, before DoActive at 0.25 s could be raised.
    for (const Case& c : cases) {
        // A capture for each row keeps one row's message from satisfying the next.
        Log::Capture log;
        auto ctrl = AnimatorController::FromJson(json::parse(c.text), "bad", "bad.json");
        // Even a faulty controller comes back as an object, so the log is what tells of the fault,
        // not a null pointer.
        ASSERT_NE(ctrl, nullptr);
        EXPECT_TRUE(log.Contains(c.logged)) << c.text;
    }
}

TEST_F(AnimatorTest, EveryControllerAndClipUnderContentLoadsWithoutErrors) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(ArtCache::ContentDir());
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(root / "anim")) {
        if (e.path().extension() != ".json") continue;
        // The loaders are given paths relative to the content folder, and generic_string writes
        // them with forward slashes on every platform.
        std::string rel = fs::relative(e.path(), root).generic_string();
        Log::Capture log;
        // Clips and controllers both end in .json, so the ten characters of ".clip.json" tell them
        // apart. The size check keeps size() - 10 from wrapping around on a shorter path.
        bool clip = rel.size() > 10 && rel.substr(rel.size() - 10) == ".clip.json";
        if (clip) EXPECT_NE(AnimationClips::Get(rel), nullptr) << rel;
        else {
            auto c = AnimatorControllers::Get(rel);
            ASSERT_NE(c, nullptr) << rel;
            EXPECT_FALSE(c->states.empty()) << rel;
        }
        // Warnings count too: content that loads but draws a complaint still fails.
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << rel;
        ++files;
    }
    // Without a lower bound, an empty or moved folder would pass with nothing checked.
    EXPECT_GE(files, 4);
}

TEST_F(AnimatorTest, SamplePopupOpensAndClosesInTwoStepsWhileTheGameIsPaused) {
    Node* popup = scene.CreateNode("popup");
    auto* panel = popup->AddComponent<PressButton>();
    panel->hideOnClose = true;
    auto* look = popup->AddComponent<Tint>();
    auto* a = popup->AddComponent<Animator>();
    a->controller.SetPath("anim/engine/popup.json");
    // The game clock stands still for the whole test, so any movement comes from real time.
    Time::SetTimeScale(0);
    scene.RunFrames(30);
    EXPECT_TRUE(a->IsInState("Idle")) << "opened on real time";
    EXPECT_FLOAT_EQ(look->color.a, 1);
    a->SetBool("Close", true);
    // 6 frames stop midway through the closing clip, when the popup is already fading but its end
    // event has not come.
    scene.RunFrames(6);
    EXPECT_TRUE(a->IsInState("Closing"));
    EXPECT_LT(look->color.a, 1);
    EXPECT_EQ(panel->closes, 0);
    scene.RunFrames(10);
    EXPECT_EQ(panel->closes, 1);
    EXPECT_FALSE(popup->activeSelf());
    // The checks right after this run before another frame, so the reset belongs to switching the
    // node on and not to the next update.
    popup->SetActive(true);
    EXPECT_FALSE(a->GetBool("Close")) << "opened again with its flag cleared";
    EXPECT_TRUE(a->IsInState("Open"));

    // Called off halfway: the closing clip blends away, and its ClosePanel never comes.
    scene.RunFrames(30);
    a->SetBool("Close", true);
    scene.RunFrames(6);
    // Clearing the flag while the closing clip still runs sends the popup back to Idle. closes
    // stays at the 1 of the earlier closing, and the faded colour returns to full.
    a->SetBool("Close", false);
    scene.RunFrames(30);
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_EQ(panel->closes, 1);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FLOAT_EQ(look->color.a, 1);
}

// Opens a popup from an animation event, as the press-animated buttons do.
class Opener : public Component {
    ENGINE_COMPONENT(Opener)
public:
    // Has to be set before the event comes, because Open follows it unchecked.
    Ref<Node> popup;
    void Open() { popup->SetActive(true); }
    const MethodTable* Methods() const override {
        // Follows the same pattern as PressButton: the base table with "Open" added, which is the
        // name the clip's event uses.
        static const MethodTable t = MethodTable(Component::Methods()).Add("Open", &Opener::Open);
        return &t;
    }
};

TEST_F(AnimatorTest, APopupOpenedByAnAnimationEventIsPosedInThatFrame) {
    Node* popup = scene.CreateNode("popup");
    // Switched off before its Animator is added, so the opening clip first plays when the button's
    // event shows the popup.
    popup->SetActive(false);
    popup->AddComponent<Tint>();
    popup->AddComponent<Animator>()->controller.SetPath("anim/engine/popup.json");
    Node* button = scene.CreateNode("button");
    button->AddComponent<Opener>()->popup = popup;
    button->AddComponent<Animator>()->SetController(Controller(R"({"states": {"Press": {"clip": {"length": 0.1,
        "events": [{"t": 0.1, "fn": "Open"}]}}}})"));
    // first is 0 for the first opening and 1 for the second, so the pose is checked for a new
    // animator and for one that has played before.
    for (int first = 0; first < 2; ++first) {
        // Frames run one at a time so that the loop ends in the very frame that shows the popup,
        // and the checks see what that frame would draw. The press takes about 6 frames, and 20 is
        // the limit.
        int frames = 0;
        while (!popup->activeSelf() && frames++ < 20) scene.RunFrames(1);
        ASSERT_TRUE(popup->activeSelf());
        // What the frame draws: the opening clip's first pose, not the popup at full size.
        EXPECT_NEAR(popup->localScale().x, 0.6f, 1e-4f) << (first ? "opened again" : "first open");
        EXPECT_NEAR(popup->GetComponent<Tint>()->color.a, 0, 1e-4f);
        // Lets the opening clip finish at full size, so the second opening has to go back to the
        // small first pose.
        scene.RunFrames(30);
        EXPECT_FLOAT_EQ(popup->localScale().x, 1);
        popup->SetActive(false);
        // The press clip has already run out and raised its event, so it is played again to open
        // the popup a second time. The popup must be off by then, or the wait above would end at
        // once.
        button->GetComponent<Animator>()->Play("Press");
    }
}

TEST_F(AnimatorTest, InstantiatedAnimatorPlaysItsOwnCopy) {
    Node* n = scene.CreateNode("proto");
    n->AddComponent<PressButton>();
    auto* a = n->AddComponent<Animator>();
    a->controller.SetPath("anim/engine/button_press.json");
    // The copy is made before any frame has run and takes its components and the controller path
    // from n.
    Node* copy = scene.Instantiate(n);
    auto* b = copy->GetComponent<Animator>();
    // The parameter is set on the copy alone. Since both nodes use the same controller file, an
    // action counted on n would mean that they share state.
    b->SetBool("Active", true);
    // Half a second is twice the length of the press, enough for the action at its end.
    scene.RunFrames(30);
    EXPECT_EQ(copy->GetComponent<PressButton>()->actions, 1);
    EXPECT_EQ(n->GetComponent<PressButton>()->actions, 0);
}
