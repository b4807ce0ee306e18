// `kegloop verify` on the fixture levels: each attempt reported, the verdict per level, the
// closing count and the exit code.
#include <gtest/gtest.h>

#include "GameFixtureComponents.h"
#include "app/Verify.h"

using namespace kegloop;

namespace {

// Runs the verify command inside the test process on the fixture levels and checks the text it
// prints and its exit code. RunCaptured registers the components, captures standard output around
// RunVerify and returns the text, while the exit code comes back through the reference. Attempts
// without input are cut off at 300 frames. The code is 0 when every checked level passes, 1 when
// some level fails and 2 when an argument is refused.
std::string RunCaptured(const std::vector<std::string>& args, int& code) {
    test::RegisterAll();
    testing::internal::CaptureStdout();
    code = RunVerify(args, {.contentDir = test::SpineContent(), .idleFrames = 300});
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Verify, ReportsEveryAttemptAndCounts) {
    int code = -1;
    std::string out = RunCaptured({}, code);
    EXPECT_NE(out.find("verify: normal 1: no solution yet; no input: lost after"), std::string::npos) << out;
    EXPECT_NE(out.find("verify: normal 2: no solution yet; no input: won after"), std::string::npos) << out;
    EXPECT_NE(out.find("verify: normal 3: solution: won after"), std::string::npos) << out;
    // Level 3 passes because its solution wins at frame 31 while doing nothing brings no win in
    // 300 frames.
    EXPECT_NE(out.find("normal 3: solution: won after 31 frames; no input: no outcome after 300 frames: passed"),
              std::string::npos) << out;
    EXPECT_NE(out.find("verify: time 1: no solution yet; no input: no outcome after 300 frames: passed"),
              std::string::npos) << out;
    // A level that wins itself without input fails, here after 42 frames.
    EXPECT_NE(out.find("normal 2: no solution yet; no input: won after 42 frames: failed"), std::string::npos) << out;
    EXPECT_NE(out.find("verify: time 2: no solution yet; no input: did not start"),
              std::string::npos) << out;
    EXPECT_NE(out.find("verify: normal 4: no solution yet; no input: no outcome after 300 frames, with a ball off screen "
                       "(out of the player's reach): failed"),
              std::string::npos) << out;
    EXPECT_NE(out.find("verify: every level gives the same outcome and frame alone and in order\n"), std::string::npos)
        << out;
    // 3 and 3 add up to the six levels named above, and a single failure would be enough for exit
    // code 1.
    EXPECT_NE(out.rfind("verify: 3 passed, 3 failed\n"), std::string::npos) << out;
    EXPECT_EQ(code, 1);
}

TEST(Verify, ChecksOnlyTheLevelsNamed) {
    int code = -1;
    std::string out = RunCaptured({"normal:3", "time:1"}, code);
    EXPECT_EQ(out.find("normal 1"), std::string::npos) << out;
    EXPECT_NE(out.find("verify: 2 passed, 0 failed\n"), std::string::npos) << out;
    EXPECT_EQ(code, 0);
}

TEST(Verify, ALevelNamedWithoutAFileFails) {
    int code = -1;
    // A well-formed name without a file counts as a failed level, and the other level is still
    // checked.
    std::string out = RunCaptured({"normal:3", "normal:7"}, code);
    EXPECT_NE(out.find("verify: normal 7: no level file in content/levels/normal: failed"), std::string::npos) << out;
    EXPECT_NE(out.find("verify: 1 passed, 1 failed\n"), std::string::npos) << out;
    EXPECT_EQ(code, 1);
}

TEST(Verify, BadArgumentsAreRefused) {
    for (const char* arg : {"hard", "normal:0", "limit:31"}) {
        int code = -1;
        // The returned text is dropped. Code 2 sets a refused argument apart from "normal:7"
        // above, which is accepted and then fails with 1.
        RunCaptured({arg}, code);
        EXPECT_EQ(code, 2) << arg;
    }
}
