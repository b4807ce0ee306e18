// Level files: found in number order, solutions, and a broken level skipped while the
// others load.
#include <gtest/gtest.h>

#include "engine/content/CheckContent.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "TestComponents.h"

using namespace engine;
using namespace contenttest;

// Entries come back with paths relative to the content root, while a problem names its file with
// the "content/" prefix. The fixture's extra.json has no number in its name, so it lands among the
// problems and not in the list.
TEST(LevelFiles, FoundInNumberOrderAndMisnamedFilesReported) {
    ContentProblems problems;
    auto files = FindLevelFiles(FixtureContent(), "normal", &problems);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].number, 1);
    EXPECT_EQ(files[1].number, 2);
    EXPECT_EQ(files[2].number, 10);
    EXPECT_EQ(files[2].path, "levels/normal/010.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "content/levels/normal/extra.json");
    // Finding no levels is not a failure: the list is just empty, and the problems argument can be
    // left out.
    EXPECT_TRUE(FindLevelFiles(FixtureContent(), "limit").empty());
}

TEST(LevelFiles, SolutionIsReadWithTheLevel) {
    Scene scene;
    ContentLoader loader(FixtureContent(), TestRegistry());
    LevelSolution s;
    // The file entry is written out by hand as mode, number and path, so this test does not depend
    // on the folder search. The last argument receives the solution held in the same file.
    Node* t = loader.LoadLevel(scene, {"normal", 1, "levels/normal/001.json"}, nullptr, &s);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->activeSelf());  // templates wait inactive until cloned
    EXPECT_EQ(s.frames, 300);
    ASSERT_EQ(s.swipes.size(), 1u);
    EXPECT_EQ(s.swipes[0].frame, 20);
    EXPECT_EQ(s.swipes[0].from, Vec2(-2, 3));
    EXPECT_EQ(s.swipes[0].to, Vec2(2, 3));
    EXPECT_EQ(s.swipes[0].frames, 6);
    ASSERT_EQ(s.taps.size(), 1u);
    EXPECT_EQ(s.taps[0].at, Vec2(0, 1));
}

// Each case holds one mistake, and the expected pointer starts with the "/solution" passed in
// below. A bad value is pointed at directly, as in /solution/taps/0/at, while a missing key is
// reported at the object that lacks it, as in /solution/swipes/0.
TEST(LevelFiles, BadSolutionsAreReportedWithPointers) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* text;
    };
    // In the last case the swipe starts at frame 8, inside the run of 10, so it is refused for
    // ending too late. It gives no length of its own, so a default length counts too.
    const Case cases[] = {
        {R"({"frames": 0})", "/solution/frames", "expected a whole number of frames from 1"},
        {R"({"swipes": [{"frame": 5, "from": [0, 0]}]})", "/solution/swipes/0", "expected \"to\""},
        {R"({"taps": [{"frame": 5, "at": [0]}]})", "/solution/taps/0/at", "expected a list of 2 numbers"},
        {R"({"taps": [{"frame": 5, "at": [0, 0], "hold": 2}]})", "/solution/taps/0/hold", "unknown key \"hold\""},
        {R"({"frames": 10, "swipes": [{"frame": 8, "from": [0, 0], "to": [1, 1]}]})", "/solution", "after the run of 10 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LevelSolution s;
        ContentProblems out;
        EXPECT_FALSE(ParseSolution(Json::parse(c.json), "f.json", "/solution", s, out));
        // An assert, because out[0] below must not be read from an empty list.
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].pointer, c.pointer);
        EXPECT_NE(out[0].message.find(c.text), std::string::npos) << out[0].Text();
    }
}

TEST(LevelFiles, LevelHolderSkipsABrokenLevelWithOneErrorAndLoadsTheOthers) {
    Scene scene;
    ContentLoader loader(FixtureContent(), TestRegistry(), TestRules());
    // The capture has to exist before the load, since the counts below are of lines logged during
    // it.
    Log::Capture log;
    Node* main = loader.LoadMainScene(scene);
    ASSERT_NE(main, nullptr);
    Node* normal = main->FindChild("Normal");
    // Level 2 is the one left out, so level 10 becomes child 1: a child's index here is not its
    // level number.
    ASSERT_EQ(normal->ChildCount(), 2);
    EXPECT_EQ(normal->GetChild(0)->name(), "Level 1");
    EXPECT_EQ(normal->GetChild(1)->name(), "Level 10");
    for (auto& map : normal->children()) {
        EXPECT_EQ(map->GetComponent<Probe>()->label, "map");
        EXPECT_EQ(map->GetChild(0)->name(), "Template");
        EXPECT_FALSE(map->GetChild(0)->activeSelf());
    }
    EXPECT_EQ(log.Count("level normal 2 skipped"), 1);
    EXPECT_EQ(log.Count("unknown field \"kgs\""), 1);
    EXPECT_EQ(log.Count("extra.json"), 1);
    // The total catches an extra error that none of the texts above would match.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(LevelFiles, FilesPastTheModesLastAreReportedByLoaderAndCheck) {
    ContentRules rules = TestRules();
    // The counts stand in the order of levelModes, so the 2 belongs to "normal".
    rules.levelCounts = {2, 0, 0, 0};  // the fixture has normal 001, 002 and 010
    const std::string past = "content/levels/normal/010.json: /: level 10 is past the last of the 2 normal levels";
    ContentProblems problems;
    auto files = FindLevelFiles(FixtureContent(), "normal", &problems, rules.LevelCount("normal"));
    EXPECT_EQ(files.size(), 2u);
    ASSERT_EQ(problems.size(), 2u);  // extra.json and 010.json
    // Searching back from position 0 can match only at the start, so a result of 0 means the text
    // begins with this message.
    EXPECT_EQ(problems[1].Text().rfind(past, 0), 0u) << problems[1].Text();

    Scene scene;
    ContentLoader loader(FixtureContent(), TestRegistry(), rules);
    Log::Capture log;
    Node* main = loader.LoadMainScene(scene);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->FindChild("Normal")->ChildCount(), 1);  // 002 is broken, 010 past the last
    EXPECT_TRUE(log.Contains(past));

    testing::internal::CaptureStdout();
    // A file named on its own is still held to its mode's last level. The problem is printed to
    // standard output, hence the different capture, and gives exit code 1.
    int rc = CheckContent({"levels/normal/010.json"}, TestRegistry(), FixtureContent(), rules);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out.rfind(past, 0), 0u) << out;
}

TEST(LevelFiles, BrokenMainSceneSaysWhyAndLoadsNothing) {
    Scene scene;
    // This fixture gives the int field count the value 1.5. In the main scene that stops the whole
    // load, where a broken level is merely skipped, and no half-built nodes may stay under the
    // root.
    ContentLoader loader(std::string(KEGLOOP_FIXTURES) + "/content-broken", TestRegistry());
    Log::Capture log;
    EXPECT_EQ(loader.LoadMainScene(scene), nullptr);
    EXPECT_EQ(scene.root().ChildCount(), 0);
    EXPECT_TRUE(log.Contains("the main scene content/scenes/main.json cannot be loaded"));
    EXPECT_TRUE(log.Contains("content/scenes/main.json: /children/0/components/0/count: Probe: expected a whole number, got 1.5"));
}
