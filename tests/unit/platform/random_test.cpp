#include "platform/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, FollowsTheSequenceFromSeed1234) {
    platform::SeedRandom(1234);
    // seed' = seed * 1664525 + 1013904223 mod 2^32; draw = (seed' >> 8) / 2^24.
    const struct {
        std::uint32_t seed;
        float draw;
    } expected[] = {
        {3067928073u, 11984094 / 16777216.0f},
        {889114580u, 3473103 / 16777216.0f},
        {3219257635u, 12575225 / 16777216.0f},
        {1486326822u, 5805964 / 16777216.0f},
    };
    for (const auto& step : expected) {
        EXPECT_EQ(platform::Random(), step.draw);
        EXPECT_EQ(platform::RandomSeed(), step.seed);
    }
}

TEST(Random, ScalesDraws) {
    platform::SeedRandom(1234);
    EXPECT_EQ(platform::Random(600.0f), 11984094 / 16777216.0f * 600.0f);
    EXPECT_EQ(platform::Random(10.0f, 20.0f), 10.0f + 3473103 / 16777216.0f * 10.0f);
    // The integer below N is the scaled draw truncated.
    EXPECT_EQ(platform::RandomBelow(1000), 749);
}

TEST(Random, TheLargestDrawStaysBelowTheBound) {
    for (const int bound : {1, 2, 500, 1000, 1000000}) {
        // This seed's next draw is 2^24 - 1 over 2^24.
        platform::SeedRandom(1165839077u);
        EXPECT_EQ(platform::RandomBelow(bound), bound - 1) << bound;
    }
}

TEST(Random, StaysBelowOne) {
    // The largest possible draw, 2^24 - 1 over 2^24, is exactly representable.
    platform::SeedRandom(0);
    for (int i = 0; i < 100000; ++i) {
        const float draw = platform::Random();
        ASSERT_GE(draw, 0.0f);
        ASSERT_LT(draw, 1.0f);
    }
}

}  // namespace
