// The lifecycle rules of Component.h, pinned by a component that records its calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

std::vector<std::string> gCalls;
std::string gNextId = "r";  // read by the constructor, so Awake already sees it

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string id = gNextId;
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void Update() override { gCalls.push_back(id + ".Update"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

// Adds a Recorder to its node during its first Update.
class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
public:
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        gNextId = "late";
        node().AddComponent<Recorder>();
        gNextId = "r";
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    Scene scene;
};

}  // namespace

TEST_F(LifecycleTest, AddingToAnActiveNodeAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    Node* n = scene.CreateNode("n");
    n->AddComponent<Recorder>();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    scene.Frame(1.0 / 60);
    scene.Frame(1.0 / 60);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
}

TEST_F(LifecycleTest, AwakeWaitsForTheFirstActivationAndRunsOnce) {
    Node* parent = scene.CreateNode("parent");
    parent->SetActive(false);
    Node* child = parent->AddChild("child");
    child->AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisablingAComponentCallsOnDisableButNotAwakeAgain) {
    auto* r = scene.CreateNode("n")->AddComponent<Recorder>();
    r->SetEnabled(false);
    r->SetEnabled(false);
    r->SetEnabled(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateForAComponentCreatedDuringUpdate) {
    Node* n = scene.CreateNode("n");
    n->AddComponent<Spawner>();
    scene.Frame(1.0 / 60);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    scene.Frame(1.0 / 60);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, ADisabledComponentStartsOnlyOnceEnabled) {
    auto* r = scene.CreateNode("n")->AddComponent<Recorder>();
    r->SetEnabled(false);
    scene.Frame(1.0 / 60);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Start"), 0);
    r->SetEnabled(true);
    scene.Frame(1.0 / 60);
    scene.Frame(1.0 / 60);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Start"), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEveryRefReadsEmpty) {
    Node* n = scene.CreateNode("n");
    Node* child = n->AddChild("child");
    auto* r = child->AddComponent<Recorder>();
    Ref<Node> nodeRef = n, childRef = child;
    Ref<Recorder> compRef = r;
    scene.Destroy(n);
    EXPECT_TRUE(nodeRef);  // still there until the frame ends
    EXPECT_TRUE(n->IsDestroying());
    scene.Frame(1.0 / 60);
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
    EXPECT_EQ(gCalls.back(), "r.OnDestroy");
    EXPECT_EQ(scene.Find("n"), nullptr);
    scene.Destroy(compRef);  // destroying through an empty ref is a no-op
    scene.Frame(1.0 / 60);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheNode) {
    Node* n = scene.CreateNode("n");
    auto* r = n->AddComponent<Recorder>();
    scene.Destroy(r);
    scene.Destroy(r);  // twice is harmless
    scene.Frame(1.0 / 60);
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.OnDestroy"), 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.OnDisable"), 1);
}

TEST_F(LifecycleTest, NeverActivatedComponentsGetNoOnDestroy) {
    Node* n = scene.CreateNode("n");
    n->SetActive(false);
    n->AddComponent<Recorder>();
    scene.Destroy(n);
    scene.Frame(1.0 / 60);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(LifecycleTest, HiddenAndActivePartsOfTheTreeAreFoundOnlyWhenAsked) {
    Node* a = scene.CreateNode("a");
    Node* b = a->AddChild("b");
    Node* c = b->AddChild("c");
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    b->SetActive(false);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), c->GetComponent<Recorder>());
    EXPECT_EQ(scene.Find("a/b/c"), c);
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(a->Find("b/x"), nullptr);
    EXPECT_EQ(c->Path(), "a/b/c");
}

TEST(SceneTeardownTest, EveryObjectGoesWithTheSceneAndGetsItsCallbacks) {
    gCalls.clear();
    size_t before = Object::LiveCount();
    {
        Scene scene;
        Node* a = scene.CreateNode("a");
        a->AddChild("b")->AddComponent<Recorder>();
        Node* hidden = scene.CreateNode("hidden");
        hidden->SetActive(false);
        hidden->AddComponent<Recorder>();
        scene.Instantiate(a);
        scene.RunFrames(2);
    }
    EXPECT_EQ(Object::LiveCount(), before);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.OnDestroy"), 2);  // the never-woken one gets none
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.OnDisable"), 2);
}

namespace {
// Destroys a node from its OnDisable, at once, as a physics exit message may.
class Demolisher : public Component {
    ENGINE_COMPONENT(Demolisher)
public:
    Ref<Node> target;
    void OnDisable() override { scene().DestroyImmediate(target.Get()); }
};
}  // namespace

TEST(DestroyImmediateTest, DestroyingANodeFromInsideItsOwnTeardownIsSafe) {
    Scene scene;
    // A node queued for destroy, whose child destroys it again while it is taken apart.
    Node* a = scene.CreateNode("a");
    Node* child = a->AddChild("child");
    child->AddComponent<Demolisher>()->target = a;
    child->AddComponent<Recorder>();
    Ref<Node> ra = a;
    scene.Destroy(a);
    scene.RunFrames(1);
    EXPECT_FALSE(ra);
    // A node being deactivated that is destroyed at once by a component below it.
    Node* b = scene.CreateNode("b");
    Node* mid = b->AddChild("mid");
    mid->AddComponent<Demolisher>()->target = b;
    mid->AddChild("leaf")->AddComponent<Recorder>();
    b->AddChild("sibling")->AddComponent<Recorder>();
    Ref<Node> rb = b;
    b->SetActive(false);
    EXPECT_FALSE(rb);
    scene.RunFrames(1);
}
