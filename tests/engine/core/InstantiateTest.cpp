/*
 * Checks copying of node trees, calling component methods by name and creating components by type
 * name. Holder lists its data through Fields, and the copy tests compare a template's values and
 * references with those of its copy. Door offers its methods through a table, which CallMethod
 * searches for one component and SendMessage reaches from the node. Each test builds its own Scene
 * or registry, so no state passes from one to another.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Waypoint {
    Vec2 at;
    float wait = 0;
    void Fields(FieldVisitor& v) {
        v("at", at);
        v("wait", wait);
    }
};

enum class Kind { A, B, C };

class Holder : public Component {
    ENGINE_COMPONENT(Holder)
public:
    // Between them the fields cover a number, text, an enum, both forms of reference and lists of
    // references, structs and floats, since each may need its own way of being copied.
    int count = 0;
    std::string label;
    Kind kind = Kind::A;
    Ref<Node> target;
    Ref<Holder> peer;
    std::vector<Ref<Node>> list;
    std::vector<Waypoint> path;
    std::vector<float> weights;
    // Left out of Fields on purpose of the tests' counting: it tells how often this one object
    // woke and is not part of the data a visitor sees.
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    void Fields(FieldVisitor& v) override {
        v("count", count);
        v("label", label);
        v("kind", kind);
        v("target", target);
        v("peer", peer);
        v("list", list);
        v("path", path);
        v("weights", weights);
    }
};

class Door : public Component {
    ENGINE_COMPONENT(Door)
public:
    int opened = 0, amount = 0;
    void Open() { ++opened; }
    void Add(int n) { amount += n; }
    const MethodTable* Methods() const override {
        // The table starts from the base class's own, so inherited methods stay callable, and
        // being static it is built once for all doors.
        static const MethodTable t = MethodTable(Component::Methods()).Add("Open", &Door::Open).Add("Add", &Door::Add);
        return &t;
    }
};

}  // namespace

TEST(InstantiateTest, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
    Scene scene;
    // Stands beside the template and not under it, so a reference to it has no counterpart in the
    // copy.
    Node* outside = scene.CreateNode("outside");
    Node* tmpl = scene.CreateNode("template");
    Node* ball = tmpl->AddChild("Ball");
    auto* h = tmpl->AddComponent<Holder>();
    auto* hb = ball->AddComponent<Holder>();
    h->count = 7;
    h->label = "rope";
    h->kind = Kind::C;
    h->target = ball;
    h->peer = hb;
    // One list mixes both cases: after copying, entry 0 must be the copy's own Ball and entry 1
    // must still be this same outside node.
    h->list = {ball, outside};
    h->path = {{{1, 2}, 0.5f}, {{3, 4}, 1}};
    h->weights = {0.25f, 0.75f};
    tmpl->SetLocalPosition({1, 2, 0});
    tmpl->SetTag("Rope");
    tmpl->SetLayer(3);

    Node* holder = scene.CreateNode("holder");
    Node* copy = scene.Instantiate(tmpl, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    auto* ch = copy->GetComponent<Holder>();
    Node* copyBall = copy->FindChild("Ball");
    ASSERT_NE(copyBall, nullptr);
    EXPECT_EQ(ch->count, 7);
    EXPECT_EQ(ch->label, "rope");
    EXPECT_EQ(ch->kind, Kind::C);
    EXPECT_EQ(ch->target.Get(), copyBall);
    // A component reference is remapped too, to the Holder on the copied Ball and not to the one
    // on the template's.
    EXPECT_EQ(ch->peer.Get(), copyBall->GetComponent<Holder>());
    ASSERT_EQ(ch->list.size(), 2u);
    EXPECT_EQ(ch->list[0].Get(), copyBall);
    EXPECT_EQ(ch->list[1].Get(), outside);
    ASSERT_EQ(ch->path.size(), 2u);
    EXPECT_EQ(ch->path[1].at, Vec2(3, 4));
    EXPECT_EQ(ch->weights, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(copy->localPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(copy->tag(), "Rope");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(ch->awakeCount, 1);  // woken once, with every field already set
    EXPECT_EQ(h->target.Get(), ball);  // the template is untouched
}

TEST(InstantiateTest, AnInactiveTemplateGivesAnInactiveCopyThatWakesWhenActivated) {
    Scene scene;
    Node* tmpl = scene.CreateNode("t");
    tmpl->AddComponent<Holder>();
    // The copy takes over the inactive state, so its Awake waits for SetActive(true) instead of
    // running during Instantiate.
    tmpl->SetActive(false);
    Node* copy = scene.Instantiate(tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Holder>()->awakeCount, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Holder>()->awakeCount, 1);
}

TEST(InstantiateTest, EmptyOrDestroyedTemplatesAreRefusedWithALogLine) {
    Scene scene;
    Node* tmpl = scene.CreateNode("t");
    // The Ref is taken while the node is alive. After Destroy and one frame it is used in place of
    // the raw pointer, which must not be touched any more.
    Ref<Node> ref = tmpl;
    scene.Destroy(tmpl);
    scene.RunFrames(1);
    Log::Capture log;
    EXPECT_EQ(scene.Instantiate(ref), nullptr);
    EXPECT_EQ(Instantiate(nullptr), nullptr);
    // A destroyed template and a null one give the same message, through the scene's method and
    // the free function alike, hence 2.
    EXPECT_EQ(log.Count("the template is empty or was destroyed"), 2);
}

TEST(MethodTableTest, CallsByNameAndReportsUnknownNames) {
    Scene scene;
    Node* n = scene.CreateNode("door");
    auto* d = n->AddComponent<Door>();
    EXPECT_TRUE(d->CallMethod("Open"));
    // The node passes the call and its argument on to its component, so amount goes from 0 to 3.
    EXPECT_TRUE(n->SendMessage("Add", 3));
    EXPECT_EQ(d->opened, 1);
    EXPECT_EQ(d->amount, 3);
    Log::Capture log;
    EXPECT_FALSE(d->CallMethod("Close"));
    EXPECT_FALSE(n->SendMessage("Close"));
    // The two calls word their failure differently, so each text must appear once. A failed
    // SendMessage therefore logs no line of the CallMethod kind.
    EXPECT_EQ(log.Count("no method called \"Close\""), 1);
    EXPECT_EQ(log.Count("no component has a method called \"Close\""), 1);
}

TEST(RegistryTest, MakesComponentsByTypeName) {
    ComponentRegistry reg;
    reg.Add<Holder>();
    auto c = reg.Create("Holder");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->TypeName(), "Holder");
    // An unknown type name gives null and not an exception, so callers must check the result.
    EXPECT_EQ(reg.Create("Nope"), nullptr);
    EXPECT_EQ(reg.Names(), std::vector<std::string>{"Holder"});
}
