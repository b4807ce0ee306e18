// The game's own content: the main scene and the level files load without a problem.
// (Whether each level's solution wins it is `kegloop verify`'s business.)
#include <gtest/gtest.h>

#include "GameFixtureComponents.h"
#include "engine/content/CheckContent.h"
#include "engine/content/ContentLoader.h"

using namespace kegloop;

TEST(RealContent, MainSceneAndLevelsAreValid) {
    test::RegisterAll();
    testing::internal::CaptureStdout();
    int code = engine::CheckContent({"scenes/main.json", "levels"});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
}
