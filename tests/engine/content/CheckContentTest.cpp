// check-content prints one line per problem and a summary, and fails when there is any.
#include <gtest/gtest.h>

#include "engine/content/CheckContent.h"
#include "engine/core/Node.h"
#include "TestComponents.h"

using namespace engine;
using namespace contenttest;

namespace {

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t e = s.find('\n', i);
        // On a last line without a newline e is npos, and the huge count that results makes substr
        // take the rest of the string.
        out.push_back(s.substr(i, e - i));
        if (e == std::string::npos) break;
        // A newline at the end of the text ends the loop instead of adding an empty line: "a\nb\n"
        // gives two lines. That is why lines.back() below is the summary.
        i = e + 1;
    }
    return out;
}

}  // namespace

TEST(CheckContent, ReportsEveryProblemOfEveryFileAndFails) {
    testing::internal::CaptureStdout();
    // An empty list of files checks the whole content folder.
    int rc = CheckContent({}, TestRegistry(), FixtureContent(), TestRules());
    auto lines = Lines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(rc, 1);
    // This has to stop the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    const std::string& summary = lines.back();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(summary.rfind("check-content: ", 0), 0u) << summary;
    // Each problem line names its file and pointer.
    auto has = [&](const std::string& text) {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("content/levels/normal/002.json: /children/0/children/0/components/0/kgs: "));
    EXPECT_TRUE(has("content/levels/normal/extra.json: /: a level file is named by its number"));
    // Folders other than scenes/, prefabs/ and levels/ hold other formats: JSON syntax only.
    EXPECT_TRUE(has("content/errors/syntax.json: /children/0/name: not valid JSON"));
    // This file has a field of the wrong type, which loading it as a node file would report; as
    // plain JSON it is valid.
    EXPECT_FALSE(has("content/errors/wrong_type.json"));
    EXPECT_FALSE(has("content/levels/normal/001.json"));
    EXPECT_FALSE(has("content/scenes/main.json"));  // its level holder is not expanded twice
    // A prefab's problem is printed once, however many files instance it.
    int prefabLines = 0;
    // The comparison adds 1 for a line that starts with the prefab's own file name, so mentions
    // further along a line do not count.
    for (auto& l : lines) prefabLines += l.rfind("content/errors/unknown_field.json:", 0) == 0;
    EXPECT_EQ(prefabLines, 1);  // reached through scenes/uses_broken_prefab.json
    testing::internal::CaptureStdout();
    CheckContent({"scenes/uses_broken_prefab.json", "scenes/uses_broken_prefab.json"}, TestRegistry(), FixtureContent(), TestRules());
    auto twice = Lines(testing::internal::GetCapturedStdout());
    // The scene is named twice and counts as two files, but the prefab's problem stays one line,
    // followed by the summary.
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0].rfind("content/errors/unknown_field.json: /components/0/cuont: ", 0), 0u) << twice[0];
    EXPECT_EQ(twice[1], "check-content: 2 files, 1 problems");

    // Apart from the summary each line is one problem, so the printed total must equal the number
    // of lines before it.
    std::string count = std::to_string(lines.size() - 1) + " problems";
    EXPECT_NE(summary.find(count), std::string::npos) << summary;
}

TEST(CheckContent, NamedFilesOnlyAndCleanMeansZero) {
    testing::internal::CaptureStdout();
    // A file can be named by its full path or relative to the content folder; this call mixes the
    // two.
    int rc = CheckContent({FixtureContent() + "/levels/normal/001.json", "prefabs/crate.json"}, TestRegistry(),
                          FixtureContent(), TestRules());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "check-content: 2 files, 0 problems\n");

    testing::internal::CaptureStdout();
    rc = CheckContent({"no/such.json"}, TestRegistry(), FixtureContent(), TestRules());
    out = testing::internal::GetCapturedStdout();
    // A path that does not exist is not counted as a file, yet it is a problem and so fails the
    // run.
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out, "no/such.json: /: no such file or folder\ncheck-content: 0 files, 1 problems\n");
}

TEST(CheckContent, RunsTheGamesLevelChecks) {
    ContentLoader::LevelCheck noPins = [](const Node& root, const std::string& file, ContentProblems& out) {
        // The check appends its problem to the shared list. The file name it receives already
        // starts with "content/", as the expected output shows, so it is passed on unchanged.
        if (root.Find("Static/Pin")) out.push_back({file, "/children/1", "no pins wanted here"});
    };
    ContentRules rules = TestRules();
    // The check joins the rules of this local copy, so other tests that call TestRules() are meant
    // to run without it.
    rules.AddLevelCheck("NoPins", noPins);
    testing::internal::CaptureStdout();
    int rc = CheckContent({"levels/normal/001.json"}, TestRegistry(), FixtureContent(), rules);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out, "content/levels/normal/001.json: /children/1: no pins wanted here\ncheck-content: 1 files, 1 problems\n");
}
