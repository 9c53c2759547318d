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

// A click or tap shorter than a tick still shows as held to the next tick, and
// only to that one; a press the tick already saw is released at once.
TEST(Input, APressReleasedBeforeATickSawItReadsAsDownForThatTick) {
    Input input;
    input.Press(key::kMouseLeft);
    input.Release(key::kMouseLeft);
    EXPECT_TRUE(input.KeyDown(key::kMouseLeft));
    EXPECT_EQ(input.KeyHit(key::kMouseLeft), 1);
    input.ClearHits();
    EXPECT_FALSE(input.KeyDown(key::kMouseLeft));

    input.Press(key::kMouseLeft);
    input.ClearHits();
    input.Release(key::kMouseLeft);
    EXPECT_FALSE(input.KeyDown(key::kMouseLeft));
}

TEST(Input, CodesOutsideTheTableAreIgnored) {
    Input input;
    input.Press(-1);
    input.Press(Input::kKeyCount);
    EXPECT_FALSE(input.KeyDown(-1));
    EXPECT_EQ(input.KeyHit(Input::kKeyCount), 0);
}

}  // namespace
