// The game's level template contract: "Dynamic" first, "Static" present, and these and
// the root at the origin.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/content/TestComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/content/ContentRulesFixture.h"

using namespace engine;
using namespace contenttest;

// One broken rule is expected to give a null result and exactly one problem. The size is asserted,
// not just expected, so that the index after it cannot run past an empty list.
TEST(LevelTemplateCheck, TemplateMustStartWithDynamicAndHoldStatic) {
    Scene scene;
    ContentLoader loader(FixtureContent(), TestRegistry(), GameRules());
    Log::Capture log;
    EXPECT_EQ(loader.LoadLevel(scene, {"time", 1, "levels/time/001.json"}, nullptr), nullptr);
    ASSERT_EQ(loader.Problems().size(), 1u);
    EXPECT_NE(loader.Problems()[0].message.find("first child must be the node \"Dynamic\""), std::string::npos);
}

TEST(LevelTemplateCheck, TemplateAndItsDynamicAndStaticSitAtTheOrigin) {
    struct Case {
        const char* json;
        const char* pointer;  // null: no problem
    };
    // The pointer is the JSON path of the node that has moved: empty for the root, /children/0 for
    // Dynamic, /children/1 for Static. Position, rotation and scale are each tried as a move,
    // while a further child such as Backdrop may stand off the origin.
    const Case cases[] = {
        {R"({"children": [{"name": "Dynamic"}, {"name": "Static"}]})", nullptr},
        {R"({"position": [0, 1], "children": [{"name": "Dynamic"}, {"name": "Static"}]})", ""},
        {R"({"children": [{"name": "Dynamic", "rotation": 90}, {"name": "Static"}]})", "/children/0"},
        {R"({"children": [{"name": "Dynamic"}, {"name": "Static", "scale": 2}]})", "/children/1"},
        {R"({"children": [{"name": "Dynamic"}, {"name": "Static"}, {"name": "Backdrop", "position": [0, 3]}]})", nullptr},
    };
    std::string path = ::testing::TempDir() + "level_origin.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        { std::ofstream(path) << c.json; }
        // A new scene and loader for each case keep Problems() down to what this case's file
        // caused, which the count of one below relies on.
        Scene scene;
        ContentLoader loader(FixtureContent(), TestRegistry(), GameRules());
        EXPECT_EQ(loader.CheckFile(scene, path, "level.json", true), c.pointer == nullptr);
        if (!c.pointer) continue;
        ASSERT_EQ(loader.Problems().size(), 1u);
        EXPECT_EQ(loader.Problems()[0].pointer, c.pointer);
        EXPECT_NE(loader.Problems()[0].message.find("at the origin"), std::string::npos) << loader.Problems()[0].Text();
    }
}
