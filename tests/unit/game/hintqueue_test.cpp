#include "game/hintqueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "evenfont.h"
#include "framework/afont.h"
#include "platform/headless/device.h"

namespace {

// A bar 570 x 48 centred at (295, 456), as the game places it, and a default
// font whose every glyph is 10 pixels wide in cells 16 x 20.
class HintQueueTest : public ::testing::Test {
  protected:
    HintQueueTest() {
        SetDefaultFont(EvenFont(device.graphics));
        hints.Init(295, 456, 570, 48);
    }

    // Ticks of 33 ms on the clock the slide reads.
    void Run(int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += 33) {
            device.gameClock.Advance(33);
            hints.Update(33);
        }
    }

    platform::headless::Device device;
    HintQueue hints;
};

TEST_F(HintQueueTest, LinesSlideInStayThreeSecondsAndMakeWayForTheNext) {
    hints.Add(u"first", false);
    hints.Add(u"second", false);
    Run(33);
    EXPECT_EQ(hints.current, u"first");
    EXPECT_FALSE(hints.hidden);
    // It enters from below the bar.
    EXPECT_GT(hints.slide->Value(), 0);
    Run(400);
    EXPECT_EQ(hints.slide->Value(), 0);
    Run(2500);
    EXPECT_EQ(hints.current, u"first");
    EXPECT_FALSE(hints.hidden);
    // Three seconds after it came, it slides out, and the next one follows.
    Run(200);
    EXPECT_TRUE(hints.hidden);
    EXPECT_EQ(hints.current, u"first");
    Run(400);
    EXPECT_EQ(hints.current, u"second");
    EXPECT_FALSE(hints.hidden);
    EXPECT_TRUE(hints.waiting.empty());

    // With nothing waiting the bar empties and stays so.
    Run(5000);
    EXPECT_TRUE(hints.hidden);
    EXPECT_EQ(hints.slide->Value(), -48);
}

TEST_F(HintQueueTest, AnUrgentLineCutsTheShownOneShortAndDropsTheWaiting) {
    for (const char16_t* intro : {u"one", u"two", u"three"}) {
        hints.Add(intro, false);
    }
    Run(500);
    ASSERT_EQ(hints.current, u"one");
    // Two urgent lines in one tick: only the second is shown.
    hints.Add(u"first news", true);
    hints.Add(u"MURDER!", true);
    EXPECT_EQ(hints.waiting.size(), 1u);
    Run(33);
    EXPECT_TRUE(hints.hidden);
    Run(400);
    EXPECT_EQ(hints.current, u"MURDER!");
    Run(5000);
    EXPECT_EQ(hints.current, u"MURDER!");
    EXPECT_TRUE(hints.waiting.empty());
}

TEST_F(HintQueueTest, DrawsYellowLeftAlignedClippedAndShrinksOnlyWhatIsTooLong) {
    struct Case {
        std::u16string text;
        float width;  // of the drawn line
    };
    const Case cases[] = {
        {u"short", 50},
        // 100 glyphs of 10 pixels in a bar 570 wide: shrunk to fit exactly.
        {std::u16string(100, u'x'), 570},
    };
    for (const auto& [text, width] : cases) {
        hints.Add(text, true);
        Run(500);
        device.graphics.Reset();
        device.graphics.BeginFrame();
        hints.Draw();
        EXPECT_EQ(device.graphics.ColorRed(), 255);
        EXPECT_EQ(device.graphics.ColorBlue(), 255);
        EXPECT_EQ(device.graphics.GetScissor(), (platform::Rect{0, 0, 800, 480}));
        device.graphics.EndFrame();
        const auto& calls = device.graphics.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].scissor, (platform::Rect{10, 432, 570, 48}));
        float left = 1e9f, right = -1e9f;
        for (const auto& quad : device.graphics.Quads()) {
            EXPECT_EQ(quad.red, 255);
            EXPECT_EQ(quad.green, 255);
            EXPECT_EQ(quad.blue, 0);
            left = std::min(left, quad.Left());
            right = std::max(right, quad.Right());
        }
        EXPECT_NEAR(left, 10, 1) << width;
        EXPECT_NEAR(right - left, width, 2) << width;
    }
}

}  // namespace
