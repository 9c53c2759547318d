#include "platform/input.h"

#include <gtest/gtest.h>

namespace {

using platform::Input;
namespace key = platform::key;

TEST(Input, HitsCountFreshPressesUntilCleared) {
    Input input;
    input.Press(key::kSpace);
    input.Press(key::kSpace);  // auto-repeat of a held key
    input.Release(key::kSpace);
    input.Press(key::kSpace);
    EXPECT_EQ(input.KeyHit(key::kSpace), 2);
    EXPECT_TRUE(input.KeyDown(key::kSpace));
    input.ClearHits();
    EXPECT_EQ(input.KeyHit(key::kSpace), 0);
    EXPECT_TRUE(input.KeyDown(key::kSpace));
}

TEST(Input, CodesOutsideTheTableAreIgnored) {
    Input input;
    input.Press(-1);
    input.Press(Input::kKeyCount);
    EXPECT_FALSE(input.KeyDown(-1));
    EXPECT_EQ(input.KeyHit(Input::kKeyCount), 0);
}

}  // namespace
