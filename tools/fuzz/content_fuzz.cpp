// Feeds arbitrary bytes to the content loaders: node files (with prefabs and builders),
// level solutions and the JSON reader. Nothing may crash, hang or leak, whatever the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/ContentLoader.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/content/GameContent.h"

using namespace engine;

namespace {

class FuzzArt : public AssetRefBase {
public:
    const char* Kind() const override { return "art"; }
};

struct FuzzStep {
    Vec2 at;
    std::vector<int> marks;
    void Fields(FieldVisitor& v) {
        v("at", at);
        v("marks", marks);
    }
};

// One field of every kind the visitor knows.
class FuzzProbe : public Component {
    ENGINE_COMPONENT(FuzzProbe)
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec2 v2;
    Vec3 v3;
    Color c;
    FuzzArt art;
    Ref<Node> node;
    Ref<FuzzProbe> peer;
    std::vector<Ref<Node>> nodes;
    std::vector<FuzzStep> steps;
    std::vector<std::vector<float>> grid;
    FuzzStep one;
    void Fields(FieldVisitor& v) override {
        v("b", b);
        v("i", i);
        v("f", f);
        v("s", s);
        v("v2", v2);
        v("v3", v3);
        v("c", c);
        v("art", art);
        v("node", node);
        v("peer", peer);
        v("nodes", nodes);
        v("steps", steps);
        v("grid", grid);
        v("one", one);
    }
};

ComponentRegistry& Registry() {
    static ComponentRegistry r = [] {
        ComponentRegistry reg;
        RegisterEngineComponents(reg);
        reg.Add<FuzzProbe>();
        Layers::SetName(8, "Rope");
        kegloop::RegisterGameContent();  // the game's builders (rope, pin rack, ball) and level checks
        Log::SetStderrLevel(LogLevel::Error);
        return reg;
    }();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ComponentRegistry& registry = Registry();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Scene scene;
    Node* holder = scene.CreateNode("holder");
    holder->SetActive(false);  // the loaders are under test here, not the components' Awake
    ContentLoader loader(KEGLOOP_CONTENT_DIR, registry);
    loader.LoadText(scene, text, "fuzz.json", holder);

    Json j;
    ContentProblem problem;
    if (ParseJson(text, "fuzz.json", j, problem) && j.is_object())
        if (auto s = j.find("solution"); s != j.end()) {
            LevelSolution solution;
            ContentProblems problems;
            ParseSolution(*s, "fuzz.json", "/solution", solution, problems);
        }
    return 0;
}
