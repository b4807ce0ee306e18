#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

class Timer : public Component {
    ENGINE_COMPONENT(Timer)
public:
    int scaledDone = 0, realDone = 0, frames = 0, steps = 0, childSteps = 0;
    Routine Scaled(float s) {
        co_await Wait::Seconds(s);
        ++scaledDone;
    }
    Routine Real(float s) {
        co_await Wait::SecondsRealtime(s);
        ++realDone;
    }
    Routine CountFrames() {
        for (;;) {
            co_await Wait::NextFrame();
            ++frames;
        }
    }
    Routine CountFixedSteps() {
        for (;;) {
            co_await Wait::NextFixedStep();
            ++steps;
        }
    }
    Routine Child() {
        ++childSteps;
        co_await Wait::NextFrame();
        ++childSteps;
    }
    Routine Instant() {
        ++childSteps;
        co_return;
    }
    Routine Parent() {
        co_await Child();
        co_await Instant();
        ++childSteps;
    }
    Routine StopsItself() {
        co_await Wait::NextFrame();
        StopAllCoroutines();
        ++frames;  // runs: stopping takes effect at the next wait
        co_await Wait::NextFrame();
        ++frames;
    }
    Routine DestroysOwnNode() {
        co_await Wait::NextFrame();
        scene().Destroy(&node());
        co_await Wait::NextFrame();
        ++frames;
    }
};

}  // namespace

TEST(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    Scene scene;
    auto* t = scene.CreateNode("n")->AddComponent<Timer>();
    scene.time().timeScale = 0;
    t->StartCoroutine(t->Scaled(0.2f));
    t->StartCoroutine(t->Real(0.2f));
    scene.RunFrames(11);
    EXPECT_EQ(t->realDone, 0);
    scene.RunFrames(1);  // 12 frames of 1/60 s make 0.2 s
    EXPECT_EQ(t->realDone, 1);
    scene.RunFrames(100);
    EXPECT_EQ(t->scaledDone, 0);
    scene.time().timeScale = 1;
    scene.RunFrames(12);
    EXPECT_EQ(t->scaledDone, 1);
}

TEST(RoutineTest, DeactivatingTheNodeStopsRoutinesButDisablingTheComponentDoesNot) {
    Scene scene;
    Node* parent = scene.CreateNode("p");
    auto* t = parent->AddChild("n")->AddComponent<Timer>();
    t->StartCoroutine(t->CountFrames());
    scene.RunFrames(3);
    EXPECT_EQ(t->frames, 3);
    t->SetEnabled(false);
    scene.RunFrames(2);
    EXPECT_EQ(t->frames, 5);
    parent->SetActive(false);
    scene.RunFrames(2);
    parent->SetActive(true);
    scene.RunFrames(2);
    EXPECT_EQ(t->frames, 5);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST(RoutineTest, StartingOnAnInactiveNodeIsRefusedWithALogLine) {
    Scene scene;
    Node* n = scene.CreateNode("n");
    auto* t = n->AddComponent<Timer>();
    n->SetActive(false);
    Log::Capture log;
    EXPECT_FALSE(t->StartCoroutine(t->CountFrames()));
    EXPECT_TRUE(log.Contains("the node is inactive"));
}

TEST(RoutineTest, ChildRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    Scene scene;
    auto* t = scene.CreateNode("n")->AddComponent<Timer>();
    t->StartCoroutine(t->Parent());
    EXPECT_EQ(t->childSteps, 1);  // ran at once up to the child's first wait
    scene.RunFrames(1);
    EXPECT_EQ(t->childSteps, 4);  // the child ended, the instant one ran, the parent ended
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST(RoutineTest, FixedStepWaitsFollowThePhysicsClock) {
    Scene scene;
    auto* t = scene.CreateNode("n")->AddComponent<Timer>();
    t->StartCoroutine(t->CountFixedSteps());
    scene.RunFrames(60);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(t->steps, 50);
    EXPECT_EQ(scene.time().fixedStepCount, 50u);
}

TEST(RoutineTest, StopsFromInsideAndDestroyedOwnersAreSafe) {
    Scene scene;
    auto* t = scene.CreateNode("n")->AddComponent<Timer>();
    t->StartCoroutine(t->StopsItself());
    scene.RunFrames(3);
    EXPECT_EQ(t->frames, 1);
    auto* u = scene.CreateNode("m")->AddComponent<Timer>();
    Ref<Timer> ref = u;
    u->StartCoroutine(u->DestroysOwnNode());
    scene.RunFrames(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST(RoutineTest, StopCoroutineStopsOnlyThatOne) {
    Scene scene;
    auto* t = scene.CreateNode("n")->AddComponent<Timer>();
    RoutineId a = t->StartCoroutine(t->CountFrames());
    t->StartCoroutine(t->CountFixedSteps());
    t->StopCoroutine(a);
    scene.RunFrames(3);
    EXPECT_EQ(t->frames, 0);
    EXPECT_GT(t->steps, 0);
}

TEST(RoutineTest, InvokeCallsAfterScaledSecondsAndByName) {
    Scene scene;
    auto* t = scene.CreateNode("n")->AddComponent<Timer>();
    int calls = 0;
    t->Invoke([&] { ++calls; }, 0.5f);
    scene.RunFrames(29);
    EXPECT_EQ(calls, 0);
    scene.RunFrames(1);
    EXPECT_EQ(calls, 1);
    Log::Capture log;
    EXPECT_FALSE(t->Invoke("NoSuchMethod", 0.1f));
    EXPECT_TRUE(log.Contains("Invoke of unknown method \"NoSuchMethod\""));
}

TEST(RoutineTest, EveryWaitLastsAtLeastOneFrame) {
    Scene scene;
    auto* t = scene.CreateNode("n")->AddComponent<Timer>();
    t->StartCoroutine(t->Scaled(0));
    EXPECT_EQ(t->scaledDone, 0);
    scene.RunFrames(1);
    EXPECT_EQ(t->scaledDone, 1);
}

TEST(HeadlessRunnerTest, ScriptedInputArrivesOnItsFrame) {
    struct Watcher : Component {
        ENGINE_COMPONENT(Watcher)
        std::vector<uint64_t> downs, ups;
        Vec2 last;
        void Update() override {
            if (Input::PointerDown()) downs.push_back(Time::frameCount());
            if (Input::PointerUp()) ups.push_back(Time::frameCount());
            if (Input::PointerHeld()) last = Input::PointerPosition();
        }
    };
    Input::Reset();
    Scene scene;
    auto* w = scene.CreateNode("w")->AddComponent<Watcher>();
    InputScript script;
    script.Swipe(3, {0, 0}, {60, 30}, 3);
    HeadlessRunner runner(scene);
    runner.SetScript(script);
    runner.Run(10);
    // frame indexes count from 0; frameCount from 1 inside the frame
    EXPECT_EQ(w->downs, (std::vector<uint64_t>{4}));
    EXPECT_EQ(w->ups, (std::vector<uint64_t>{7}));
    EXPECT_EQ(w->last, Vec2(40, 20));
    EXPECT_DOUBLE_EQ(scene.time().unscaledTime, 10.0 / 60.0);
}
