// Node files: the format, prefab overrides, references and the error of every kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "TestComponents.h"

using namespace engine;
using namespace contenttest;

namespace {

// gtest builds a new fixture for each test, so a test starts with an empty scene and a loader
// without problems. Within one test the loader keeps collecting problems until ClearProblems is
// called.
class ContentLoaderTest : public ::testing::Test {
protected:
    Scene scene;
    ContentLoader loader{FixtureContent(), TestRegistry()};
};

}  // namespace

TEST_F(ContentLoaderTest, ReadsNodesTransformsComponentsAndChildren) {
    Node* root = loader.LoadText(scene, R"({
        // comments are allowed
        "name": "Root", "tag": "Ground", "layer": 4, "position": [1, 2, 3], "rotation": 30, "scale": [2, 3],
        "components": [{"type": "Probe", "count": 7, "flag": true, "label": "hi", "offset": {"x": 1, "y": -1},
                        "point": [1, 2], "tint": "#ff000080", "weights": [0.5, 2], "enabled": false,
                        "path": [{"at": [1, 2], "wait": 0.5}, {"at": [3, 4]}]}],
        "children": [{"name": "A", "active": false}, {"name": "B", "children": [{"name": "C"}]}]
    })", "inline.json");
    // The text after << is built only when the assertion fails. It still checks for an empty list,
    // because a null root without any problem would otherwise index past the end.
    ASSERT_NE(root, nullptr) << (loader.Problems().empty() ? "" : loader.Problems()[0].Text());
    EXPECT_EQ(root->name(), "Root");
    EXPECT_EQ(root->tag(), "Ground");
    EXPECT_EQ(root->layer(), 4);
    EXPECT_EQ(root->localPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(root->localRotation(), 30);
    // The missing third number of a scale is 1, while a missing third number of a position or
    // point is 0, as in the check of point below. A z scale of 0 would flatten the node.
    EXPECT_EQ(root->localScale(), Vec3(2, 3, 1));
    // The text is loaded as a tree of its own, and its root reports no parent.
    EXPECT_EQ(root->parent(), nullptr);
    auto* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->count, 7);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->offset, Vec2(1, -1));
    EXPECT_EQ(p->point, Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // The fourth pair of hex digits is the alpha: 80 is 128 of 255, so about half transparent.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 2}));
    ASSERT_EQ(p->path.size(), 2u);
    // The second element leaves out "wait", which shows that fields of a list element are optional
    // too.
    EXPECT_EQ(p->path[1].at, Vec2(3, 4));
    ASSERT_EQ(root->ChildCount(), 2);
    // A node switched off in the file is still built and still counts as a child.
    EXPECT_FALSE(root->GetChild(0)->activeSelf());
    EXPECT_NE(root->Find("B/C"), nullptr);
    EXPECT_TRUE(loader.Problems().empty());
}

TEST_F(ContentLoaderTest, ReferencesResolveByPathRelativePathAndId) {
    Node* root = loader.LoadText(scene, R"({
        "name": "R",
        "children": [
          {"name": "Dynamic", "children": [
            {"name": "Ball", "id": "ball", "components": [{"type": "Weight"}]},
            {"name": "Rope", "components": [{"type": "Probe", "target": "../Ball", "body": {"id": "ball"},
                                             "list": ["Dynamic/Ball", "/", ".", "", null, {"path": "./Seg"}]}],
             "children": [{"name": "Seg"}]}
          ]}
        ]
    })", "refs.json");
    ASSERT_NE(root, nullptr) << loader.Problems()[0].Text();
    Node* ball = root->Find("Dynamic/Ball");
    auto* p = root->Find("Dynamic/Rope")->GetComponent<Probe>();
    // A path that starts with ".." is followed from the node that holds the component: from Rope
    // up to Dynamic, then down to Ball.
    EXPECT_EQ(p->target.Get(), ball);
    // The field refers to a component, not a node. The id finds the Ball node, and the reference
    // then resolves to the Weight on it.
    EXPECT_EQ(p->body.Get(), ball->GetComponent<Weight>());
    // A null entry keeps its place as an unset reference. If it were dropped, the entries after it
    // would move up and the indexes below would point at the wrong ones.
    ASSERT_EQ(p->list.size(), 6u);
    // A path without a leading dot is followed from the root of the file, and "/" is that root
    // itself. "." is the node holding the component, and "./Seg" is a child of that node.
    EXPECT_EQ(p->list[0].Get(), ball);
    EXPECT_EQ(p->list[1].Get(), root);
    EXPECT_EQ(p->list[2].Get(), root->Find("Dynamic/Rope"));
    EXPECT_FALSE(p->list[3].WasSet());
    EXPECT_FALSE(p->list[4].WasSet());
    EXPECT_EQ(p->list[5].Get(), root->Find("Dynamic/Rope/Seg"));
}

TEST_F(ContentLoaderTest, PrefabInstanceOverridesSomeFieldsAndKeepsTheRest) {
    // The first instance changes nothing and shows what the prefab holds. The second one overrides
    // its root, its Lid and its children, so whatever differs between the two comes from the
    // instance.
    Node* root = loader.LoadText(scene, R"({
        "name": "Level",
        "children": [
          {"prefab": "prefabs/crate.json"},
          {"prefab": "prefabs/crate.json", "name": "Big", "position": [5, 0],
           "components": [{"type": "Probe", "count": 9}, {"type": "Weight", "kg": 4}],
           "overrides": {"Lid": {"tag": "Glass", "components": [{"type": "Weight", "kg": 8}]}},
           "children": [{"name": "Extra"}]}
        ]
    })", "instances.json");
    ASSERT_NE(root, nullptr) << loader.Problems()[0].Text();
    Node* plain = root->GetChild(0);
    Node* big = root->GetChild(1);
    EXPECT_EQ(plain->name(), "Crate");
    EXPECT_EQ(big->name(), "Big");
    // The instance gives no tag, so the prefab's "Box" stays, while name and position come from
    // the instance.
    EXPECT_EQ(big->tag(), "Box");
    EXPECT_EQ(big->localPosition(), Vec3(5, 0, 0));

    auto* p = big->GetComponent<Probe>();
    EXPECT_EQ(p->count, 9);
    // Overriding "count" touches that one field. The label, offset and art of the same component
    // keep the prefab's values.
    EXPECT_EQ(p->label, "crate");
    EXPECT_EQ(p->offset, Vec2(1, 2));
    EXPECT_EQ(p->art.Path(), "art/ball.svg");
    // The prefab's own references point into this instance, not into another one.
    EXPECT_EQ(p->target.Get(), big->FindChild("Lid"));
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[1].Get(), big);
    EXPECT_EQ(plain->GetComponent<Probe>()->target.Get(), plain->FindChild("Lid"));
    // Ids are the prefab file's own: each instance's "lid" is its own lid.
    EXPECT_EQ(p->body.Get(), big->FindChild("Lid")->GetComponent<Weight>());
    EXPECT_EQ(plain->GetComponent<Probe>()->body.Get(), plain->FindChild("Lid")->GetComponent<Weight>());
    // The override of the second instance must not reach the prefab's shared data, so the first
    // one still has the original count.
    EXPECT_EQ(plain->GetComponent<Probe>()->count, 3);

    ASSERT_NE(big->GetComponent<Weight>(), nullptr);  // added by the instance
    EXPECT_FLOAT_EQ(big->GetComponent<Weight>()->kg, 4);
    Node* lid = big->FindChild("Lid");
    EXPECT_EQ(lid->tag(), "Glass");
    // The override names only the tag and a component of Lid, so its position is still the
    // prefab's.
    EXPECT_EQ(lid->localPosition(), Vec3(0, 0.5f, 0));
    std::vector<Weight*> lidWeights;
    lid->GetComponents(lidWeights);
    // The components of an override are matched by type with those already on the node. A second
    // Weight here would mean that the entry was added instead of merged.
    ASSERT_EQ(lidWeights.size(), 1u);
    EXPECT_FLOAT_EQ(lidWeights[0]->kg, 8);
    EXPECT_EQ(big->ChildCount(), 2);
    // Children listed by the instance come after the prefab's own: Lid is child 0 and Extra is
    // child 1.
    EXPECT_EQ(big->GetChild(1)->name(), "Extra");
}

TEST_F(ContentLoaderTest, OverridingAListReplacesItsReferences) {
    Node* root = loader.LoadText(scene, R"({"name": "R", "children": [
        {"name": "Other"},
        {"prefab": "prefabs/crate.json", "components": [{"type": "Probe", "list": []}]},
        {"prefab": "prefabs/crate.json", "components": [{"type": "Probe", "list": ["Other", "Other", "Other"]}]}
    ]})", "lists.json");
    ASSERT_NE(root, nullptr) << loader.Problems()[0].Text();
    // An empty list is a value of its own and removes the two references of the prefab. It is not
    // treated as a field left out.
    EXPECT_TRUE(root->GetChild(1)->GetComponent<Probe>()->list.empty());
    auto& list = root->GetChild(2)->GetComponent<Probe>()->list;
    // The prefab's list has two entries and the override three. Neither the old references nor the
    // old length may survive.
    ASSERT_EQ(list.size(), 3u);
    // A path in an override is followed in the file that writes it, so "Other" is the sibling in
    // this level and is not looked for inside the crate.
    for (auto& r : list) EXPECT_EQ(r.Get(), root->GetChild(0));
}

TEST_F(ContentLoaderTest, LoadedReferencesFollowTheCloneOnInstantiate) {
    Node* level = loader.LoadLevel(scene, {"normal", 1, "levels/normal/001.json"}, nullptr);
    ASSERT_NE(level, nullptr) << loader.Problems()[0].Text();
    auto* rope = level->Find("Dynamic/Rope")->GetComponent<Probe>();
    // The original has to be right first. If this reference were unset, comparing the clone's
    // below would prove nothing about cloning.
    ASSERT_EQ(rope->body.Get(), level->Find("Dynamic/Ball")->GetComponent<Weight>());

    Node* clone = scene.Instantiate(level);
    auto* cloneRope = clone->Find("Dynamic/Rope")->GetComponent<Probe>();
    // A reference to a node inside the copied tree must move to the matching node of the copy.
    // Left alone, it would still point at the original Ball.
    EXPECT_EQ(cloneRope->body.Get(), clone->Find("Dynamic/Ball")->GetComponent<Weight>());
    EXPECT_EQ(cloneRope->target.Get(), clone->Find("Dynamic/Ball"));
}

TEST_F(ContentLoaderTest, EveryErrorNamesFileAndPointerAndWhatWasExpected) {
    Layers::SetName(9, "");
    // Each row names a file in errors/ that holds one mistake, the JSON pointer where it is
    // reported and a part of the message. The rest of the message is free to change.
    struct Case {
        const char* file;
        const char* pointer;
        const char* text;
        const char* reportedIn = nullptr;  // when the problem sits in another file
    };
    const Case cases[] = {
        {"syntax", "/children/0/name", "not valid JSON (comments are allowed): parse error at line 4, column 22"},
        {"unknown_type", "/children/0/components/0/type", "unknown component type \"Prob\" (expected a registered type; did you mean \"Probe\"?)"},
        {"wrong_type", "/components/0/count", "Probe: expected a whole number, got a string"},
        {"unknown_field", "/components/0/cuont", "unknown field \"cuont\""},
        {"bad_reference", "/components/0/target", "no node \"Bal\" under \"Dynamic\""},
        {"bad_id", "/components/0/target", "no node in this file has \"id\": \"nobody\""},
        {"wrong_target", "/components/0/body", "has no Weight component"},
        {"missing_asset", "/components/0/art", "missing art asset \"art/nothing.svg\""},
        {"escaping_asset", "/components/0/art", "would leave content/"},
        {"missing_prefab", "/children/0/prefab", "missing prefab \"prefabs/nothing.json\""},
        {"prefab_loop", "/children/0/prefab", "prefabs include each other: prefabs/loop_a.json -> prefabs/loop_b.json -> prefabs/loop_a.json",
         "content/prefabs/loop_b.json"},
        {"unknown_key", "/children/0/postion", "unknown key \"postion\" of a node"},
        {"duplicate_id", "/children/1/id", "the id \"x\" is used twice"},
        {"bad_struct", "/components/0/path/1/wiat", "unknown field \"wiat\" of the element"},
        {"bad_layer", "/layer", "no layer is named \"NoSuchLayer\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // One loader serves the whole table and keeps its problems, so without this a later case
        // could pass on the message of an earlier one.
        loader.ClearProblems();
        int before = scene.root().ChildCount();
        std::string path = std::string("errors/") + c.file + ".json";
        EXPECT_EQ(loader.Load(scene, path), nullptr);
        EXPECT_EQ(scene.root().ChildCount(), before);  // nothing half-built is attached
        ASSERT_FALSE(loader.Problems().empty());
        // The prefab loop is the row that needs another file. Loading starts elsewhere, but the
        // loop closes in loop_b.json, which includes loop_a.json again, and that is the entry to
        // correct.
        std::string file = c.reportedIn ? c.reportedIn : "content/" + path;
        bool found = false;
        // File, pointer and text must match within a single problem. All problems are searched,
        // since one mistake may lead to more than one report.
        for (const ContentProblem& p : loader.Problems())
            found |= p.file == file && p.pointer == c.pointer && p.message.find(c.text) != std::string::npos;
        EXPECT_TRUE(found) << "got: " << loader.Problems()[0].Text();
    }
}

namespace {
// A component whose base and own Fields both declare "kg".
class Twice : public Weight {
    ENGINE_COMPONENT(Twice)
public:
    void Fields(FieldVisitor& v) override {
        Weight::Fields(v);
        // This second visit is the point of the class: "kg" is announced twice for one key in the
        // file. In the text with the typo, two visits face the two keys "kg" and "kgg", so a check
        // that compared the numbers would see no difference. Field names have to be compared
        // instead.
        v("kg", kg);
    }
};
}  // namespace

TEST_F(ContentLoaderTest, UnknownFieldsAreFoundEvenWhenANameIsDeclaredTwice) {
    // Twice exists in this test alone, so it gets its own registry and leaves the shared one
    // unchanged.
    ComponentRegistry registry;
    registry.Add<Twice>();
    ContentLoader l(FixtureContent(), registry);
    EXPECT_NE(l.LoadText(scene, R"({"components": [{"type": "Twice", "kg": 2}]})", "ok.json"), nullptr);
    EXPECT_EQ(l.LoadText(scene, R"({"components": [{"type": "Twice", "kg": 2, "kgg": 3}]})", "typo.json"), nullptr);
    // A count of one also proves that the correct text loaded before it left no problem behind.
    ASSERT_EQ(l.Problems().size(), 1u);
    EXPECT_EQ(l.Problems()[0].pointer, "/components/0/kgg");
}

TEST_F(ContentLoaderTest, ProblemTextIsFilePointerMessage) {
    loader.Load(scene, "errors/unknown_field.json");
    ASSERT_EQ(loader.Problems().size(), 1u);
    // The whole line is compared here, where the table above looks for parts. Adding, renaming or
    // reordering a field of Probe changes the list of expected names, and this text must change
    // with it.
    EXPECT_EQ(loader.Problems()[0].Text(),
              "content/errors/unknown_field.json: /components/0/cuont: Probe: unknown field \"cuont\" of this "
              "component (expected one of: \"count\", \"flag\", \"label\", \"offset\", \"point\", \"tint\", \"art\", "
              "\"target\", \"body\", \"list\", \"path\", \"weights\")");
}

TEST_F(ContentLoaderTest, ABrokenPrefabUsedManyTimesIsReportedOnce) {
    Node* root = loader.LoadText(scene, R"({"name": "R", "children": [
        {"prefab": "errors/unknown_field.json"}, {"prefab": "errors/unknown_field.json"}, {"prefab": "errors/syntax.json"},
        {"prefab": "errors/syntax.json"}
    ]})", "many.json");
    EXPECT_EQ(root, nullptr);
    std::vector<std::string> texts;
    for (auto& p : loader.Problems()) texts.push_back(p.Text());
    // A prefab that parses but has a bad field gives one line in its own file, however often it is
    // used. One that does not parse gives one line in its own file and another at each place that
    // uses it, here children 2 and 3, pointing back to the first. The first entry is compared with
    // itself, so the check after this one is what pins its file.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         loader.Problems()[0].Text(),  // the unknown field, in the prefab's file
                         "content/errors/syntax.json: /children/0/name: not valid JSON (comments are allowed): parse "
                         "error at line 4, column 22: syntax error while parsing object - unexpected string literal; "
                         "expected '}'",
                         "many.json: /children/2/prefab: the prefab \"errors/syntax.json\" cannot be read (see the line before)",
                         "many.json: /children/3/prefab: the prefab \"errors/syntax.json\" cannot be read (see the line before)",
                     }));
    EXPECT_EQ(loader.Problems()[0].file, "content/errors/unknown_field.json");
}

TEST_F(ContentLoaderTest, MalformedInputNeverCrashes) {
    // The inputs go from text that is not JSON, through valid JSON of the wrong shape, to values
    // out of range: 1e300 fits no int, and 1e39 is above the largest float, about 3.4e38. Prefab
    // paths that leave the content folder are refused as well.
    const char* inputs[] = {
        "", "null", "[]", "3", "\"x\"", "{", "{\"children\": 3}", "{\"children\": [1, [], null]}",
        "{\"components\": [{}]}", "{\"components\": [{\"type\": 3}]}", "{\"prefab\": 1}", "{\"prefab\": \"/etc/passwd\"}",
        "{\"components\": [{\"type\": \"Probe\", \"path\": [1, 2]}]}",
        "{\"components\": [{\"type\": \"Probe\", \"list\": [{\"id\": 1}, {\"path\": []}, {}]}]}",
        "{\"components\": [{\"type\": \"Probe\", \"count\": 1e300, \"offset\": [1], \"tint\": \"#zzzzzz\"}]}",
        "{\"overrides\": {}}", "{\"builder\": \"Nope\"}", "{\"levels\": \"../x\"}", "{\"position\": [1e39, 0]}",
    };
    for (const char* text : inputs) {
        SCOPED_TRACE(text);
        loader.ClearProblems();
        // Surviving the input is not enough: each one must give no node and at least one problem,
        // so that the caller can say why nothing was loaded.
        EXPECT_EQ(loader.LoadText(scene, text, "bad.json"), nullptr);
        EXPECT_FALSE(loader.Problems().empty());
    }
    std::string deep;
    // Each round opens an object and a list, so 200 rounds nest 400 deep, well over the limit of
    // 256. The second loop closes them in reverse order, which keeps the text valid JSON with
    // depth as its one fault.
    for (int i = 0; i < 200; ++i) deep += "{\"children\": [";
    for (int i = 0; i < 200; ++i) deep += "]}";
    loader.ClearProblems();
    EXPECT_EQ(loader.LoadText(scene, deep, "deep.json"), nullptr);
    ASSERT_EQ(loader.Problems().size(), 1u);
    EXPECT_EQ(loader.Problems()[0].message, "lists and objects are nested more than 256 deep");
    // Brackets inside strings and comments do not count.
    std::string quoted = "{\"name\": \"" + std::string(300, '[') + "\" /* " + std::string(300, '{') + " */}";
    EXPECT_NE(loader.LoadText(scene, quoted, "quoted.json"), nullptr);
}

TEST(ContentFiles, ADeviceOrAHugeFileIsRefusedBeforeItIsRead) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("kegloop-content-read-" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
    fs::create_directories(dir / "scenes");
    // Reading /dev/zero never reaches an end, so a loader that read first and checked afterwards
    // would hang here or use up the memory.
    fs::create_symlink("/dev/zero", dir / "scenes/main.json");
    { std::ofstream(dir / "prefabs/huge.json"); }
    // The size is set without writing any data, so the test stays quick while the file claims 1 GB
    // against the limit of 16 MB.
    fs::resize_file(dir / "prefabs/huge.json", uintmax_t(1) << 30);  // sparse
    Scene scene;
    // The content folder is a temporary one, yet problems still name their files with the prefix
    // "content/".
    ContentLoader loader(dir.string(), TestRegistry());
    EXPECT_EQ(loader.Load(scene, "scenes/main.json"), nullptr);
    // The huge file is reached through a prefab and the device is loaded directly, so both ways
    // into the reader are covered.
    EXPECT_EQ(loader.LoadText(scene, R"({"children": [{"prefab": "prefabs/huge.json"}]})", "uses_huge.json"), nullptr);
    auto has = [&](const std::string& text) {
        for (auto& p : loader.Problems())
            if (p.Text() == text) return true;
        return false;
    };
    EXPECT_TRUE(has("content/scenes/main.json: /: not a regular file (expected a JSON file)"));
    EXPECT_TRUE(has("content/prefabs/huge.json: /: the file is larger than 16 MB; content files are small JSON documents"));
    fs::remove_all(dir);
}

// Prefabs of prefabs: ten files of ten instances each would build 10^9 nodes; a chain of
// seventeen files is too deep but no loop.
TEST(ContentFiles, FanOutStopsAtTheNodeBudgetAndDeepChainsSaySo) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("kegloop-content-fan-" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
    fs::create_directories(dir / "levels/normal");
    for (int k = 0; k < 10; ++k) {
        std::string children;
        // The loop does not run for k = 9, so fan9 is a single node without children and ends the
        // expansion.
        for (int i = 0; k < 9 && i < 10; ++i)
            children += std::string(i ? ", " : "") + "{\"prefab\": \"prefabs/fan" + std::to_string(k + 1) + ".json\"}";
        std::ofstream(dir / ("prefabs/fan" + std::to_string(k) + ".json")) << "{\"children\": [" << children << "]}";
    }
    // chain0 to chain16 each instance the next file and chain17 is a plain node. Starting from
    // chain0 that makes seventeen nested prefabs, one more than the sixteen allowed.
    for (int k = 0; k <= 17; ++k)
        std::ofstream(dir / ("prefabs/chain" + std::to_string(k) + ".json"))
            << (k < 17 ? "{\"prefab\": \"prefabs/chain" + std::to_string(k + 1) + ".json\"}" : "{}");
    // fan5 expands to 1 + 10 + 100 + 1000 + 10000 = 11111 nodes. That is over the 10000 of a level
    // but far below the 50000 of other files, so this case shows that levels have their own limit.
    std::ofstream(dir / "levels/normal/001.json")
        << R"({"children": [{"name": "Dynamic", "children": [{"prefab": "prefabs/fan5.json"}]}, {"name": "Static"}]})";
    struct Case {
        const char* what;
        std::string file;
        // Passed on to CheckFile, which then treats the file as a level.
        bool level;
        std::string message;
    } cases[] = {
        {"a file", "prefabs/fan0.json", false,
         "content/prefabs/fan0.json: /: the file builds more than 50000 nodes with its prefab instances and builders "
         "(the limit was reached inside content/prefabs/fan"},
        {"a level", "levels/normal/001.json", true,
         "content/levels/normal/001.json: /: the file builds more than 10000 nodes"},
        {"a chain", "prefabs/chain0.json", false, "prefabs are nested more than 16 deep: prefabs/chain1.json -> "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        ContentLoader loader(dir.string(), TestRegistry(), TestRules());
        // The first argument after the scene is the path to read, the second the name that
        // problems are reported under.
        EXPECT_FALSE(loader.CheckFile(scene, (dir / c.file).string(), "content/" + c.file, c.level));
        bool found = false;
        for (auto& p : loader.Problems()) found |= p.Text().find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << (loader.Problems().empty() ? "no problem" : loader.Problems()[0].Text());
        // Nodes built before the limit was reached must not pile up in the staging area; at most
        // one child may be left there.
        EXPECT_LT(scene.staging().ChildCount(), 2);
    }
    fs::remove_all(dir);
}

// An outline the physics would leave out of the world is refused when the content is read,
// in the same words, so check-content and the game agree.
TEST(ContentFiles, OutlinesThePhysicsCannotHoldAreRefusedAlike) {
    // The real engine components are registered here, because the test is about the rules of the
    // actual colliders.
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    std::string many;
    // The points lie evenly on a circle of radius 1, about 0.1 apart, so the outline is convex and
    // its corners are distinct. Their number, one over the limit, is the only thing wrong with it.
    for (int i = 0; i < 65; ++i) {
        float a = float(i) / 65 * 6.2831853f;
        many += std::string(i ? ", " : "") + "[" + std::to_string(std::cos(a)) + ", " + std::to_string(std::sin(a)) + "]";
    }
    // Each outline breaks one rule. The bow tie has four distinct corners, but its edge from (2,
    // 0) to (0, 1) meets the edge from (0, 0) to (2, 2) at (2/3, 2/3). In the second row the
    // corners are 0.001 apart and count as one point.
    struct Case {
        const char* what;
        std::string points;
        const char* why;
    } cases[] = {
        {"on one line", "[[0, 0], [1, 0], [2, 0]]", "at least three distinct corners"},
        {"points on top of each other", "[[0, 0], [0.001, 0], [0, 0.001]]", "at least three distinct corners"},
        {"a bow tie", "[[0, 0], [2, 2], [2, 0], [0, 1]]", "crosses itself"},
        {"too many points", "[" + many + "]", "at most 64 points (it has 65)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        ContentLoader loader(FixtureContent(), registry, TestRules());
        std::string text = R"({"components": [{"type": "PolygonCollider2D", "points": )" + c.points + "}]}";
        EXPECT_EQ(loader.LoadText(scene, text, "ground.json"), nullptr);
        ASSERT_FALSE(loader.Problems().empty());
        // The pointer leads to the list of points and not just to the component, so the author
        // sees which field to change.
        EXPECT_EQ(loader.Problems()[0].pointer, "/components/0/points");
        EXPECT_NE(loader.Problems()[0].message.find(c.why), std::string::npos) << loader.Problems()[0].Text();

        // The game, given the same outline, leaves the collider out with the same reason.
        Log::Capture log;
        Node* n = scene.CreateNode("Ground");
        // The node is switched off while it is put together, so the collider first becomes active
        // with its outline already set.
        n->SetActive(false);
        std::vector<Vec2> pts;
        for (auto& p : Json::parse(c.points)) pts.push_back({p[0].get<float>(), p[1].get<float>()});
        n->AddComponent<PolygonCollider2D>()->SetPoints(pts);
        n->SetActive(true);
        // The log is read after one frame, which gives the physics the chance to meet the new
        // collider.
        scene.RunFrames(1);
        // The same text is searched for in the loader's problem and in the game's log. Rewording
        // one side alone makes this test fail.
        EXPECT_TRUE(log.Contains(c.why));
    }
}

// Masses and places the physics cannot hold (they flooded the log with errors every frame)
// are refused when the content is read, in the words the game uses when it meets them.
TEST(ContentFiles, MassesAndPlacesThePhysicsCannotHoldAreRefusedAlike) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    // The mass and the position of 1e38 still fit in a float, so it is the limits of the physics
    // that refuse them. In the last row both positions are within 1e6, but parent and child add up
    // to 1.8e6, so the place in the world is what counts.
    struct Case {
        const char* what;
        const char* json;
        const char* pointer;
        const char* why;
    } cases[] = {
        {"a mass of 1e38", R"({"components": [{"type": "RigidBody2D", "mass": 1e38}, {"type": "CircleCollider2D"}]})",
         "/components/0/mass", "must be a positive number up to 1e+06"},
        {"a body at 1e38", R"({"position": [1e38, 0], "components": [{"type": "RigidBody2D"}]})", "/components/0",
         "farther than 1e+06 units from the origin"},
        {"a collider far inside its parent",
         R"({"position": [0, 9e5], "children": [{"position": [0, 9e5], "components": [{"type": "BoxCollider2D"}]}]})",
         "/children/0/components/0", "farther than 1e+06 units from the origin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        ContentLoader loader(FixtureContent(), registry, TestRules());
        EXPECT_EQ(loader.LoadText(scene, c.json, "far.json"), nullptr);
        bool found = false;
        // Pointer and reason must belong to the same problem. For a place that is too far away the
        // pointer names the component, since the position may come from several nodes together.
        for (auto& p : loader.Problems()) found |= p.pointer == c.pointer && p.message.find(c.why) != std::string::npos;
        EXPECT_TRUE(found) << (loader.Problems().empty() ? "no problem" : loader.Problems()[0].Text());

        // The game meeting the same content says the same.
        Log::Capture log;
        Node* n = scene.CreateNode("Far");
        // As with the outlines, the node stays inactive until mass, position and child are set, so
        // the physics does not see a half-finished state.
        n->SetActive(false);
        Json j = Json::parse(c.json);
        if (j.contains("position")) n->SetLocalPosition({j["position"][0].get<float>(), j["position"][1].get<float>(), 0});
        // The branch is chosen by the text in the table, so changing a case's "what" means
        // changing it here too; an unmatched text falls through to the collider case.
        if (std::string(c.what) == "a mass of 1e38") {
            n->AddComponent<RigidBody2D>()->SetMass(1e38f);
        } else if (std::string(c.what) == "a body at 1e38") {
            n->AddComponent<RigidBody2D>();
        } else {
            Node* child = scene.CreateNode("Child", n);
            // The parent already has its 9e5 from the JSON above, and this adds the second 9e5.
            // The position is set before the collider is added.
            child->SetLocalPosition({0, 9e5f, 0});
            child->AddComponent<BoxCollider2D>();
        }
        n->SetActive(true);
        scene.RunFrames(1);
        EXPECT_TRUE(log.Contains(c.why));
    }
}
