/*
 * Tests AAnimatedSprite and ASprite on a headless device: building from a sheet, drawing, frame
 * timing, looping, and sequences played by name or number. Every test uses a 120 x 240 body1.png
 * registered with the fake graphics. Cut into 40 x 60 cells, it gives 3 columns by 4 rows, 12
 * cells numbered row by row. SpriteTest registers five sequences in a fixed order and drives time
 * through SetGameTime. At sets the clock, updates once and reads the cell shown, while
 * CountingSprite counts the end notifications.
 */
#include "framework/aanimatedsprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/aimagelibrary.h"
#include "headless_test.h"

namespace {

// Counts each OnAnimationEnd call in ends, so tests can check when a sequence is reported
// finished.
class CountingSprite : public AAnimatedSprite {
  public:
    using AAnimatedSprite::AAnimatedSprite;
    void OnAnimationEnd() override { ++ends; }
    int ends = 0;
};

// A walking person's sheet: 3 x 4 cells of 40 x 60.
class WithSheet : public HeadlessTest {
  protected:
    // The sheet must be registered before any sprite is built from it; base constructors run
    // before members, so the fixture's sprite sees it.
    WithSheet() { device.graphics.AddImage("body1.png", 120, 240); }
};

class SpriteTest : public WithSheet {
  protected:
    // Numbers follow insertion order: up 0, four 1, three 2, one 3, empty 4. Later tests rely on
    // three being 2.
    SpriteTest() {
        sprite.InitAnimations();
        sprite.AddAnimation(u"up", {0, 1, 2, 1});
        sprite.AddAnimation(u"four", {6, 7, 8, 9});
        sprite.AddAnimation(u"three", {3, 4, 5});
        sprite.AddAnimation(u"one", {11});
        sprite.AddAnimation(u"empty", {});
    }

    // One update at the given game time; answers the cell shown.
    int At(int ms) {
        SetGameTime(ms);
        sprite.Update(0, nullptr, nullptr);
        return sprite.GetFrame();
    }

    std::vector<int> Frames(std::initializer_list<int> times) {
        std::vector<int> frames;
        for (const int ms : times) {
            frames.push_back(At(ms));
        }
        return frames;
    }

    CountingSprite sprite{u"body1.png", 40, 60, 0, 0};
};

TEST_F(SpriteTest, BuiltFromItsSheetShowingCellZero) {
    ASprite plain(u"body1.png", 40, 60, 0, 0);
    EXPECT_EQ(plain.GetFrameCount(), 12);
    EXPECT_EQ(plain.GetFrame(), 0);
    EXPECT_FALSE(plain.loop);
    EXPECT_EQ(plain.position->halfWidth, 20);
    EXPECT_EQ(plain.position->halfHeight, 30);
    EXPECT_EQ(plain.resource, plain.atlas);
    plain.SetFrame(7);
    // Cell 7 is column 1, row 2 of a 3-column sheet, so its source is (40, 120).
    EXPECT_EQ(plain.atlas->sourceX, 40);
    EXPECT_EQ(plain.atlas->sourceY, 120);

    ASprite other(GetImage(u"body1.png", 1, 0));
    EXPECT_NE(other.atlas, plain.atlas) << "every sprite selects its own cell";
    EXPECT_EQ(other.atlas->image, plain.atlas->image) << "the sheet is shared";
    EXPECT_EQ(other.GetFrameCount(), 12) << "40 x 50 cells: 3 x 4";
    EXPECT_EQ(other.position->halfHeight, 25);
}

TEST_F(SpriteTest, DrawnCentredAtWholePixels) {
    ASprite mark(GetImage(u"body1.png", 1, 0));
    mark.SetFrame(4);
    mark.position->x = 100.9f;
    mark.position->y = 50.2f;
    // The centre (100.9, 50.2) with half sizes 20 and 25 gives left 80.9 and top 25.2, yet the
    // quad is expected at whole pixels 80 and 25. Cell 4 is column 1, row 1 of 40 x 50 cells, so
    // its source is (40, 50).
    mark.Render(nullptr);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Left(), 80);
    EXPECT_EQ(quads[0].Top(), 25);
    EXPECT_EQ(quads[0].Right(), 120);
    EXPECT_EQ(quads[0].Bottom(), 75);
    EXPECT_FLOAT_EQ(quads[0].srcLeft, 40);
    EXPECT_FLOAT_EQ(quads[0].srcTop, 50);
}

TEST_F(SpriteTest, MissingSheetHasNoCellsAndDrawsNothing) {
    // With no sheet there are zero cells and nothing is drawn. The sequence still steps, though:
    // after one later update the frame is 1, the second entry of up.
    CountingSprite ghost(u"absent_sheet.png", 40, 60, 0, 0);
    ghost.InitAnimations();
    ghost.AddAnimation(u"up", {0, 1, 2, 1});
    ghost.loop = true;
    ghost.PlayAnimation(u"up", true);
    ghost.Update(0, nullptr, nullptr);
    SetGameTime(1000);
    ghost.Update(0, nullptr, nullptr);
    ghost.Render(nullptr);
    EXPECT_EQ(ghost.GetFrameCount(), 0);
    EXPECT_EQ(ghost.GetFrame(), 1);
    EXPECT_TRUE(device.graphics.Quads().empty());
}

TEST_F(SpriteTest, FramesPerSecond) {
    const struct {
        int fps, duration;
    } cases[] = {{5, 200}, {10, 100}, {3, 333}, {1, 1000}, {0, 1000}, {-3, 1000}};
    for (const auto& c : cases) {
        sprite.SetFPS(c.fps);
        EXPECT_EQ(sprite.frameDuration, c.duration) << c.fps;
    }
}

// At 5 fps a step takes 200 ms; the update at 1000 only records the time.
TEST_F(SpriteTest, FirstUpdateOnlyStartsTheClock) {
    sprite.loop = true;
    sprite.SetFPS(5);
    SetGameTime(1000);
    sprite.PlayAnimation(u"up", true);
    EXPECT_EQ(At(1000), 0);
    EXPECT_EQ(At(1199), 0);
    EXPECT_EQ(At(1200), 1);
    // Lateness is not carried over, and one update steps once however late.
    EXPECT_EQ(At(1550), 2);
    EXPECT_EQ(At(1749), 2);
    // The step at 1550 restarts the clock there, so the next step is due at 1750, not 1600. up
    // runs 0, 1, 2, 1, so 1750 shows 1, and the single step at 5000 wraps to 0.
    EXPECT_EQ(At(1750), 1);
    EXPECT_EQ(At(5000), 0);
}

TEST_F(SpriteTest, NonLoopingSequenceStopsOnItsLastCell) {
    sprite.SetFPS(10);
    sprite.PlayAnimation(u"four", true);
    // At 10 fps, the steps at 100, 200 and 300 reach 9. The step past the end, at 400, stops
    // playback and reports the end once; later updates change nothing.
    EXPECT_EQ(Frames({0, 100, 200, 300, 400, 500, 600}), (std::vector<int>{6, 7, 8, 9, 9, 9, 9}));
    EXPECT_FALSE(sprite.playing);
    EXPECT_EQ(sprite.ends, 1);
}

TEST_F(SpriteTest, LoopingSequenceEndsOnEveryWrap) {
    sprite.loop = true;
    sprite.SetFPS(10);
    sprite.PlayAnimation(u"three", true);
    // The wraps at 300 and 600 each report an end, and playback keeps going.
    EXPECT_EQ(Frames({0, 100, 200, 300, 400, 500, 600}), (std::vector<int>{3, 4, 5, 3, 4, 5, 3}));
    EXPECT_EQ(sprite.ends, 2);
    EXPECT_TRUE(sprite.playing);
}

TEST_F(SpriteTest, StandingStillOnAChosenCell) {
    // Starting at index 2 of four without playing shows cell 8 at once, and no update moves it.
    sprite.PlayAnimation(u"four", 2, false);
    EXPECT_EQ(sprite.GetFrame(), 8);
    EXPECT_EQ(Frames({0, 1000, 2000}), (std::vector<int>{8, 8, 8}));
    EXPECT_EQ(sprite.ends, 0);
}

TEST_F(SpriteTest, OneCellSequenceStopsAtItsFirstStep) {
    sprite.SetFPS(10);
    // Playing the sequence replaces the earlier cell 5 with 11 immediately, before any update. The
    // first step past its single cell stops playback.
    sprite.SetFrame(5);
    sprite.PlayAnimation(u"one", true);
    EXPECT_EQ(Frames({0, 100}), (std::vector<int>{11, 11}));
    EXPECT_FALSE(sprite.playing);
    EXPECT_EQ(sprite.ends, 1);
}

TEST_F(SpriteTest, UnknownEmptyOrOutsideSequencesShowNothingNew) {
    const struct {
        const char* what;
        const char16_t* name;
        int start;
        bool loop, playingAfterAStep;
        int frameAfterAStep;
    } cases[] = {
        {"never added", u"sideways", 0, false, false, 10},
        {"never added, looping", u"sideways", 0, true, true, 10},
        {"empty", u"empty", 0, false, false, 10},
        {"empty, looping", u"empty", 0, true, true, 10},
        {"past the end", u"four", 4, false, false, 10},
        {"past the end, looping wraps to the start", u"four", 4, true, true, 6},
        {"before the start steps into it", u"four", -1, false, true, 6},
    };
    // Each case first sets cell 10, so the first update, which only starts the clock, must still
    // show 10. frameAfterAStep is what one 100 ms step shows: wrapping past the end gives 6, and
    // starting at -1 steps to index 0. Game time returns to 0 in each case.
    for (const auto& c : cases) {
        sprite.SetFrame(10);
        sprite.loop = c.loop;
        sprite.SetFPS(10);
        sprite.PlayAnimation(c.name, c.start, true);
        EXPECT_EQ(At(0), 10) << c.what;
        EXPECT_EQ(At(100), c.frameAfterAStep) << c.what;
        EXPECT_EQ(sprite.playing, c.playingAfterAStep) << c.what;
    }
}

TEST_F(SpriteTest, AddingReplacesAndInitForgets) {
    // Re-adding up replaces its cells with {9, 10}, so index 1 shows 10.
    sprite.AddAnimation(u"up", {9, 10});
    sprite.PlayAnimation(u"up", 1, false);
    EXPECT_EQ(sprite.GetFrame(), 10);

    sprite.SetFPS(3);
    // InitAnimations is expected to reset the frame duration to 10 and lastFrameTime to -1, stop
    // playback and clear the current name. The shown cell stays as it was.
    sprite.InitAnimations();
    EXPECT_EQ(sprite.frameDuration, 10);
    EXPECT_EQ(sprite.lastFrameTime, -1);
    EXPECT_FALSE(sprite.playing);
    EXPECT_TRUE(sprite.CurrentAnimation().empty());
    // Forgotten: the name plays as one never added, and numbers start again.
    sprite.PlayAnimation(u"up", true);
    EXPECT_EQ(sprite.GetFrame(), 10);
    // Numbering restarts, so the first name added afterwards gets 0.
    EXPECT_EQ(sprite.AddAnimation(u"three", {3, 4, 5}), 0);
}

// By number, in the order the names were first added, as by name; a
// number never given plays as a name never added.
TEST_F(SpriteTest, SequencesPlayByNumberAsByName) {
    // three keeps its number 2 with its cells reversed. At 5 fps it steps every 200 ms and wraps
    // back to 5 at 600.
    EXPECT_EQ(sprite.AddAnimation(u"three", {5, 4, 3}), 2) << "replaced, keeping its number";
    sprite.SetFPS(5);
    sprite.loop = true;
    sprite.PlaySequence(2, true);
    EXPECT_EQ(sprite.CurrentAnimation(), u"three");
    EXPECT_EQ(Frames({0, 200, 400, 600}), (std::vector<int>{5, 4, 3, 5}));
    // 7 was never given a name, so nothing plays and the cell stays 5.
    sprite.PlaySequence(7, true);
    EXPECT_TRUE(sprite.CurrentAnimation().empty());
    EXPECT_EQ(Frames({800, 1000}), (std::vector<int>{5, 5}));
}

}  // namespace
