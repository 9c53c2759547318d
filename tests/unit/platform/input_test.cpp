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

// The pad is read at every pass: a button read down is a press, read up a
// release; unplugged, it lets go of everything. Axes read as at this tick and
// the one before.
TEST(Input, APadReadAtEveryPassPressesReleasesAndKeepsItsAxesByTick) {
    namespace pad = platform::pad;
    Input input;
    pad::State state;
    state.connected = true;
    state.buttons[pad::kA - pad::kFirstButton] = true;
    state.axes[pad::kLeftX] = 0.5f;
    input.SetPad(state);
    input.SetPad(state);
    EXPECT_TRUE(input.KeyDown(pad::kA));
    EXPECT_EQ(input.KeyHit(pad::kA), 1);
    EXPECT_EQ(input.PadAxis(pad::kLeftX), 0.5f);
    EXPECT_EQ(input.PreviousPadAxis(pad::kLeftX), 0);
    input.ClearHits();
    EXPECT_EQ(input.PreviousPadAxis(pad::kLeftX), 0.5f);

    // Let go and pressed again before the next tick: a fresh press.
    state.buttons[pad::kA - pad::kFirstButton] = false;
    input.SetPad(state);
    state.buttons[pad::kA - pad::kFirstButton] = true;
    input.SetPad(state);
    EXPECT_EQ(input.KeyHit(pad::kA), 1);
    input.ClearHits();

    input.SetPad({});
    EXPECT_FALSE(input.KeyDown(pad::kA));
    EXPECT_EQ(input.PadAxis(pad::kLeftX), 0);
}

TEST(Input, CodesOutsideTheTableAreIgnored) {
    Input input;
    input.Press(-1);
    input.Press(Input::kKeyCount);
    EXPECT_FALSE(input.KeyDown(-1));
    EXPECT_EQ(input.KeyHit(Input::kKeyCount), 0);
}

}  // namespace
