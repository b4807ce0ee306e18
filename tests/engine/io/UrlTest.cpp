/*
 * Installs an opener that records what it is given, then checks that of four addresses just the
 * https one gets through, while three refusals log three errors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Url.h"

using namespace engine;

TEST(Url, OnlyHttpAddressesReachTheOpener) {
    std::vector<std::string> opened;
    Url::SetOpener([&](const std::string& u) { opened.push_back(u); return true; });
    Log::Capture log;
    EXPECT_TRUE(Url::Open("https://example.org/page?a=1;b=$(rm -rf x)"));
    EXPECT_FALSE(Url::Open("file:///etc/passwd"));
    EXPECT_FALSE(Url::Open("market://details?id=x"));
    EXPECT_FALSE(Url::Open(""));
    // The opener holds the local vector by reference, so it is replaced.
    Url::SetOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/page?a=1;b=$(rm -rf x)");  // passed whole, as one argument
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}
