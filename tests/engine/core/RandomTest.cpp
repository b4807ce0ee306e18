#include <gtest/gtest.h>

#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, IntegerDrawsNeverReachTheUpperBoundAndCoverTheRest) {
    Random::Seed(42);
    bool seen[5] = {};
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen[v] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(3, 1), 3);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(RandomTest, FloatDrawsIncludeBothEnds) {
    EXPECT_EQ(Random::FloatFromBits(0, 2.0f, 5.0f), 2.0f);
    EXPECT_EQ(Random::FloatFromBits((1u << 24) - 1, 2.0f, 5.0f), 5.0f);
    Random::Seed(1);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, SeedingRepeatsTheSequenceAndPointsStayInsideTheUnitShapes) {
    Random::Seed(7);
    int a = Random::Range(0, 1000000);
    float b = Random::Value();
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
    for (int i = 0; i < 500; ++i) {
        EXPECT_LE(Random::InsideUnitCircle().SqrLength(), 1.0f);
        EXPECT_LE(Random::InsideUnitSphere().SqrLength(), 1.0f);
    }
}
