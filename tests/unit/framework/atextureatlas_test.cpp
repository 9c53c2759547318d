/*
 * Checks the texture atlas against the headless graphics device. Each test registers a picture of
 * a chosen size and builds an atlas over it. It then compares the atlas's grid, the source corner
 * of its selected frame, or the quads recorded when it draws. Sheet registers the picture before
 * constructing the atlas, because the atlas takes its picture by name from the image library.
 * OnlyQuad fetches the single quad one draw should leave. Table-driven tests reset the library and
 * the device between rows, so one row's picture or quads cannot carry into the next.
 */
#include "framework/atextureatlas.h"

#include <gtest/gtest.h>

#include "framework/aimagelibrary.h"
#include "headless_test.h"

namespace {

using platform::headless::Quad;

class AtlasTest : public HeadlessTest {
  protected:
    ATextureAtlas Sheet(int width, int height, int cellWidth, int cellHeight, int spacingX = 0,
                        int spacingY = 0) {
        // The picture has to exist on the device before the atlas is built; an unregistered name
        // leaves the atlas with a null picture, as MissingPictureIsEmpty shows.
        device.graphics.AddImage("sheet.png", width, height);
        return ATextureAtlas(u"sheet.png", cellWidth, cellHeight, spacingX, spacingY);
    }

    Quad OnlyQuad() {
        const auto quads = device.graphics.Quads();
        EXPECT_EQ(quads.size(), 1u);
        // When nothing was drawn, an empty quad is returned instead of indexing an empty list; the
        // count failure has already been reported by the line above.
        return quads.empty() ? Quad{} : quads[0];
    }
};

TEST_F(AtlasTest, GridArithmetic) {
    // Each row gives the sheet size, the cell size, one spacing for both axes, the expected grid,
    // and the source corner of frame index. Frame 4 of a 3-column grid is column 1, row 1, so it
    // starts at 40, 50. With spacing 2, 16-pixel cells lie 18 apart, so frame 5 starts at 36, 18.
    // A 119-pixel width holds only 2 whole 40-pixel columns, and the partial third is dropped.
    const struct {
        int width, height, cellWidth, cellHeight, spacing;
        int columns, rows, index, sourceX, sourceY;
    } cases[] = {
        {120, 100, 40, 50, 0, 3, 2, 4, 40, 50},
        {64, 64, 16, 16, 2, 3, 3, 5, 36, 18},
        {120, 240, 40, 60, 0, 3, 4, 11, 80, 180},
        {119, 100, 40, 50, 0, 2, 2, 3, 40, 50},
    };
    for (const auto& c : cases) {
        // The library hands back the same picture for a name, as the next test checks, so it is
        // reset before each row registers sheet.png at a new size.
        ResetImageLibrary();
        ATextureAtlas atlas =
            Sheet(c.width, c.height, c.cellWidth, c.cellHeight, c.spacing, c.spacing);
        EXPECT_EQ(atlas.columns, c.columns) << c.width;
        EXPECT_EQ(atlas.rows, c.rows) << c.width;
        EXPECT_EQ(atlas.FrameCount(), c.columns * c.rows) << c.width;
        atlas.SetFrame(c.index);
        EXPECT_EQ(atlas.frame, c.index);
        EXPECT_EQ(atlas.sourceX, c.sourceX) << c.width;
        EXPECT_EQ(atlas.sourceY, c.sourceY) << c.width;
    }
}

TEST_F(AtlasTest, LoadsThroughTheLibraryWithTheHandleTopLeft) {
    ATextureAtlas atlas = Sheet(120, 100, 40, 50);
    // The atlas keeps the library's own picture for this name.
    EXPECT_EQ(atlas.image, GetImage(u"sheet.png", 1, 0));
    EXPECT_EQ(atlas.Width(), 120);
    EXPECT_EQ(atlas.Height(), 100);
    EXPECT_EQ(atlas.CellWidth(), 40);
    EXPECT_EQ(atlas.CellHeight(), 50);

    // Built from a picture alone, with no cell size given, the atlas still reports 40 x 50 cells
    // and so 3 x 2 = 6 frames.
    ATextureAtlas fromPicture(GetImage(u"sheet.png", 1, 1));
    EXPECT_EQ(fromPicture.CellWidth(), 40);
    EXPECT_EQ(fromPicture.CellHeight(), 50);
    EXPECT_EQ(fromPicture.FrameCount(), 6);
}

TEST_F(AtlasTest, NarrowerThanACellHasNoFramesAndSelectsNothing) {
    ATextureAtlas atlas = Sheet(30, 100, 40, 50);
    EXPECT_EQ(atlas.columns, 0);
    EXPECT_EQ(atlas.FrameCount(), 0);
    // With no frames, selecting frame 3 leaves the frame number and its source corner at 0.
    atlas.SetFrame(3);
    EXPECT_EQ(atlas.frame, 0);
    EXPECT_EQ(atlas.sourceX, 0);
    EXPECT_EQ(atlas.sourceY, 0);
}

TEST_F(AtlasTest, MissingPictureIsEmpty) {
    ATextureAtlas atlas(u"absent_atlas.png", 40, 50, 0, 0);
    EXPECT_EQ(atlas.image, nullptr);
    EXPECT_EQ(atlas.Width(), 0);
    EXPECT_EQ(atlas.FrameCount(), 0);
    // Every kind of draw on the missing picture, and a draw by an atlas built from a null picture,
    // must record no quad.
    atlas.SetFrame(2);
    atlas.Draw(10, 10, 0);
    atlas.DrawCell(10, 10, 0);
    atlas.DrawRegion(1, 2, 3, 4, 5, 6, 7);
    atlas.DrawRegionCentered(1, 2, 3, 4, 5, 6, 7);
    ATextureAtlas none(nullptr);
    none.Draw(10, 10, 0);
    EXPECT_TRUE(device.graphics.Quads().empty());
}

TEST_F(AtlasTest, DrawsAtWholePixels) {
    // Frame 4 of the 120 x 100 sheet takes its source from 40, 50 to 80, 100. Draw truncates the
    // point toward zero and centres the 40 x 50 cell on it, so 100.9, 50.2 gives 80, 25 to 120,
    // 75, and -0.5 becomes 0. Region offsets count from the frame's corner, so 10, 20 selects
    // source 50, 70. A centred 15 x 25 region uses the integer halves 7 and 12.
    const struct {
        const char* what;
        void (*draw)(ATextureAtlas&);
        float left, top, right, bottom;
        float srcLeft, srcTop, srcRight, srcBottom;
    } cases[] = {
        {"cell centred, truncated", [](ATextureAtlas& a) { a.Draw(100.9f, 50.2f, 0); }, 80, 25, 120,
         75, 40, 50, 80, 100},
        {"cell centred at -0.5 draws at 0", [](ATextureAtlas& a) { a.Draw(-0.5f, -0.5f, 0); }, -20,
         -25, 20, 25, 40, 50, 80, 100},
        {"cell from its corner, truncated", [](ATextureAtlas& a) { a.DrawCell(10.7f, 20.2f, 0); },
         10, 20, 50, 70, 40, 50, 80, 100},
        {"region from its corner", [](ATextureAtlas& a) { a.DrawRegion(5, 6, 10, 20, 15, 25, 0); },
         5, 6, 20, 31, 50, 70, 65, 95},
        {"region centred, odd size halved as integers",
         [](ATextureAtlas& a) { a.DrawRegionCentered(100, 100, 0, 0, 15, 25, 0); }, 93, 88, 108,
         113, 40, 50, 55, 75},
    };
    for (const auto& c : cases) {
        ResetImageLibrary();
        // Each row starts from an empty device, so OnlyQuad sees that row's quad alone.
        device.graphics.Reset();
        ATextureAtlas atlas = Sheet(120, 100, 40, 50);
        atlas.SetFrame(4);
        c.draw(atlas);
        const Quad quad = OnlyQuad();
        EXPECT_EQ(quad.Left(), c.left) << c.what;
        EXPECT_EQ(quad.Top(), c.top) << c.what;
        EXPECT_EQ(quad.Right(), c.right) << c.what;
        EXPECT_EQ(quad.Bottom(), c.bottom) << c.what;
        EXPECT_FLOAT_EQ(quad.srcLeft, c.srcLeft) << c.what;
        EXPECT_FLOAT_EQ(quad.srcTop, c.srcTop) << c.what;
        EXPECT_FLOAT_EQ(quad.srcRight, c.srcRight) << c.what;
        EXPECT_FLOAT_EQ(quad.srcBottom, c.srcBottom) << c.what;
    }
}

TEST_F(AtlasTest, RegionsTurnAboutTheirCornerOrTheirCentre) {
    ATextureAtlas atlas = Sheet(120, 100, 40, 50);
    atlas.DrawRegion(100, 200, 0, 0, 40, 50, 90);
    atlas.DrawRegionCentered(300, 200, 0, 0, 40, 50, 90);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 2u);
    // The top-left corner stays on the point; a quarter turn counter-clockwise
    // lays the 40-pixel top edge upward.
    EXPECT_FLOAT_EQ(quads[0].x[0], 100);
    EXPECT_FLOAT_EQ(quads[0].y[0], 200);
    EXPECT_NEAR(quads[0].x[1], 100, 1e-3);
    EXPECT_NEAR(quads[0].y[1], 160, 1e-3);
    // The centred region keeps its centre and swaps its extents.
    EXPECT_NEAR((quads[1].Left() + quads[1].Right()) / 2, 300, 1e-3);
    EXPECT_NEAR((quads[1].Top() + quads[1].Bottom()) / 2, 200, 1e-3);
    EXPECT_NEAR(quads[1].Right() - quads[1].Left(), 50, 1e-3);
}

}  // namespace
