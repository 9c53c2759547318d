#include "platform/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Maps, fonts and the saved settings all read their numbers this way, from
// 8-bit and from 16-bit text alike.
TEST(Text, ReadsTheLeadingInteger) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"84999", 84999},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -7", -7},
        {"+5", 5},
        {"\t\n3", 3},
        {"\x01\x1f 6", 6},  // every character up to 32 counts as a blank
        {"- 4", 0},
        {"1 2", 1},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(platform::LeadingInt(text), expected) << text;
        EXPECT_EQ(platform::LeadingInt(std::u16string(text.begin(), text.end())), expected) << text;
    }
    // A byte beyond ASCII is neither a blank nor a digit.
    EXPECT_EQ(platform::LeadingInt("\xC2\xA0"
                                   "5"),
              0);
}

TEST(Text, ReadsLeadingIntegersBeyondInt) {
    EXPECT_EQ(platform::LeadingInteger("4294967295"), 4294967295);
    EXPECT_EQ(platform::LeadingInteger("-2147483649,"), -2147483649);
    EXPECT_EQ(platform::LeadingInteger("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(platform::LeadingInteger("-99999999999999999999"), -INT64_MAX);
}

// Replays read their coordinates this way; the browser's standard library
// has no from_chars for floats, so this must read what from_chars would.
TEST(Text, ReadsAWholeDecimalAsAFloat) {
    const struct {
        std::string text;
        std::optional<float> expected;
    } cases[] = {
        {"12.5", 12.5f},
        {"-0.25", -0.25f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"25E-2", 0.25f},
        {"1e+2", 100.0f},
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},  // rounded once, to even
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"--1", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e39", std::nullopt},  // beyond a float
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(platform::DecimalFloat(text), expected) << text;
    }
    EXPECT_EQ(platform::DecimalLength("2.5e3px"), 5u);
    EXPECT_EQ(platform::DecimalLength("7e-x"), 1u);
}

}  // namespace
