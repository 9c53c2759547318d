/*
 * Checks that ResetGameState empties the picture library, persistent pictures included, forgets
 * pictures that failed to load so they are tried and reported again, and clears an unfinished
 * drag.
 */
#include "game/gamestate.h"

#include <gtest/gtest.h>

#include "framework/adrawable.h"
#include "framework/aimagelibrary.h"
#include "platform/headless/device.h"

namespace {

TEST(ResetGameState, ForgetsPicturesFailuresAndAnUnfinishedDrag) {
    platform::headless::Device device;
    device.graphics.AddImage("bg.png", 800, 480);
    ASSERT_NE(GetImage(u"bg.png", 1, 0), nullptr);
    SetPersistent(u"bg.png", true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetImage(u"missing.png", 1, 0), nullptr);
    ADrawable::dragInProgress = true;

    ResetGameState();
    EXPECT_EQ(ImageLibrarySize(), 0u);
    EXPECT_FALSE(ADrawable::dragInProgress);
    // A picture that failed before is tried, and reported, again.
    EXPECT_EQ(GetImage(u"missing.png", 1, 0), nullptr);
    // One error line for each attempt shows the second load was really tried again.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot load picture \"./data/missing.png\": no such file or directory\n"
              "Cannot load picture \"./data/missing.png\": no such file or directory\n");
    ASSERT_NE(GetImage(u"bg.png", 1, 0), nullptr);
    // Persistent or not, the cached picture was dropped.
    EXPECT_EQ(device.graphics.LoadCount("bg.png"), 2);
    // Reset again so that nothing this test loaded stays behind for the next test.
    ResetGameState();
}

}  // namespace
