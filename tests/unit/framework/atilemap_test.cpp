/*
 * Tests the tile map, a grid of tile indices drawn from a texture atlas and centred on its
 * position. Two small subclasses record what the map calls: CountingMap counts UpdateSize calls to
 * tell a real resize from a refill, and ObstacleLayer keeps the rectangles the map hands it. The
 * fixture builds maps on a registered 4 x 2 tile sheet, and cameras from a view size and position.
 * The tests check cell bounds, resizing, integer cell centres, and greedy merging of blocked cells
 * into collision rectangles. They also cover drawing clipped to the camera, flipped tiles, and
 * animations timed by the device's game clock.
 */
#include "framework/atilemap.h"

#include <gtest/gtest.h>

#include "framework/acamera.h"
#include "framework/alayer.h"
#include "headless_test.h"
#include "platform/runtimeerror.h"

namespace {

using platform::headless::Quad;

// Counts size updates, to tell a real resize from a refill.
class CountingMap : public ATileMap {
  public:
    // After counting, the map's own UpdateSize still runs so its size fields stay right.
    void UpdateSize() override {
        ++updates;
        ATileMap::UpdateSize();
    }
    int updates = 0;
};

// Keeps the obstacles handed to it, in order.
class ObstacleLayer : public ALayer {
  public:
    // Records each obstacle instead of storing it, so the test can read back the order and sizes.
    void AddObstacle(std::shared_ptr<ARectangle> rect) override { added.push_back(rect); }
    std::vector<std::shared_ptr<ARectangle>> added;
};

class TileMapTest : public HeadlessTest {
  protected:
    // A 4 x 2 sheet of 48-pixel tiles.
    std::shared_ptr<ATextureAtlas> Tiles(int size = 48) {
        // Tile i lies at column i % 4, row i / 4 of this sheet.
        device.graphics.AddImage("tiles.png", 4 * size, 2 * size);
        return std::make_shared<ATextureAtlas>(u"tiles.png", size, size, 0, 0);
    }

    // A map whose every cell holds tile (col + row) % 8.
    std::shared_ptr<ATileMap> Filled(int columns, int rows, int size = 48) {
        auto map = std::make_shared<ATileMap>();
        map->Init(Tiles(size), columns, rows);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                map->SetTile(col, row, (col + row) % 8);
            }
        }
        return map;
    }

    // SetX and SetY place the centre of the view, as the drawing cases below work out.
    static ACamera Camera(int width, int height, float x, float y) {
        ACamera camera;
        camera.Init(width, height);
        camera.SetX(x);
        camera.SetY(y);
        return camera;
    }
};

TEST_F(TileMapTest, CellsOutsideTheGridAreEmptyAndStayEmpty) {
    auto map = Filled(3, 2);
    // Covers negative, one-past-the-end and far-off cells on either axis.
    const struct { int col, row; } outside[] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {-99999, 5}};
    for (const auto& c : outside) {
        map->SetTile(c.col, c.row, 5);
        EXPECT_EQ(map->GetTile(c.col, c.row), ATileMap::kEmpty) << c.col << "," << c.row;
    }
    // Cell (2, 1) still holds (2 + 1) % 8; the grid keeps its 3 x 2 = 6 cells, so no write outside
    // it grew the list.
    EXPECT_EQ(map->GetTile(2, 1), 3);
    EXPECT_EQ(map->tiles.size(), 6u);
}

TEST_F(TileMapTest, ResizeEmptiesAndUpdatesTheSizeOnlyWhenItChanges) {
    CountingMap map;
    map.Init(Tiles(), 3, 2);
    map.SetTile(1, 1, 4);
    // Init's own size update is not counted.
    map.updates = 0;
    // The same size causes no size update, but the cells are emptied all the same.
    map.Resize(3, 2);
    EXPECT_EQ(map.updates, 0);
    EXPECT_EQ(map.GetTile(1, 1), ATileMap::kEmpty);
    map.Resize(5, 1);
    EXPECT_EQ(map.updates, 1);
    EXPECT_EQ(map.tiles, std::vector<int>(5, ATileMap::kEmpty));
    // 5 cells of 48 pixels make 240, halved to 120.
    EXPECT_EQ(map.position->halfWidth, 120);
    // A negative column count is taken as 0 columns.
    map.Resize(-4, 7);
    EXPECT_EQ(map.Columns(), 0);
    EXPECT_TRUE(map.tiles.empty());
    // Rows without columns draw and merge nothing, however many rows.
    map.Resize(0, 1 << 30);
    ObstacleLayer layer;
    map.AddCollisionRectangles(layer);
    map.DrawTiles(0, 0, 1 << 30, 1 << 30, 0, 0);
    EXPECT_TRUE(layer.added.empty());
    EXPECT_TRUE(device.graphics.Quads().empty());
}

TEST_F(TileMapTest, SizeAndCellCentresUseIntegerHalves) {
    // 3 cells of 25 pixels make 75, whose integer half is 37.
    auto map = Filled(3, 3, 25);
    EXPECT_EQ(map->position->halfWidth, 37);
    EXPECT_EQ(map->position->halfHeight, 37);
    EXPECT_EQ(map->resource, nullptr);
    map->position->x = 100;
    map->position->y = -50;
    // Centre of column 0: 12 pixels into the map, whose left edge is at 63.
    EXPECT_EQ(map->CellCenterX(0), 75);
    // Column 2 is 63 + 50 + 12 = 125. The top edge is at -50 - 37 = -87, so row 1 has its centre
    // at -87 + 25 + 12 = -50.
    EXPECT_EQ(map->CellCenterX(2), 125);
    EXPECT_EQ(map->CellCenterY(1), -50);
}

TEST_F(TileMapTest, MergesBlockedCellsGreedilyRowByRow) {
    // Cells are 24 pixels, so the 3 x 2 map spans -36..36 by -24..24 about 0, 0. A run of blocked
    // cells grows down while the whole run below it is blocked. In the L, the top pair covers x
    // -36..12 and y -24..0: centre -12, -12, halves 24 and 12. In the third case that pair also
    // takes row 1, giving centre -12, 0 and half height 24, and the lone cell is left at 24, 12.
    const struct {
        const char* what;
        std::vector<const char*> cells;  // '#' blocked
        std::vector<ARectangle> expected;
    } cases[] = {
        {"a solid 3 x 2 block is one rectangle", {"###", "###"}, {{0, 0, 36, 24}}},
        {"an L is the top pair, then the cell below its left end",
         {"##.", "#.."},
         {{-12, -12, 24, 12}, {-24, 12, 12, 12}}},
        {"a block grows down while its whole width is free",
         {"##.", "###"},
         {{-12, 0, 24, 24}, {24, 12, 12, 12}}},
        {"nothing blocked, nothing added", {"...", "..."}, {}},
    };
    for (const auto& c : cases) {
        ATileMap map;
        // A 48-pixel picture cut into 24-pixel cells gives four tiles; each '#' cell gets tile 0
        // and the rest stay empty.
        device.graphics.AddImage("tiles.png", 48, 48);
        map.Init(std::make_shared<ATextureAtlas>(u"tiles.png", 24, 24, 0, 0), 3, 2);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (c.cells[row][col] == '#') {
                    map.SetTile(col, row, 0);
                }
            }
        }
        ObstacleLayer layer;
        map.AddCollisionRectangles(layer);
        ASSERT_EQ(layer.added.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(layer.added[i]->x, c.expected[i].x) << c.what << " #" << i;
            EXPECT_EQ(layer.added[i]->y, c.expected[i].y) << c.what << " #" << i;
            EXPECT_EQ(layer.added[i]->halfWidth, c.expected[i].halfWidth) << c.what << " #" << i;
            EXPECT_EQ(layer.added[i]->halfHeight, c.expected[i].halfHeight) << c.what << " #" << i;
        }
    }
}

TEST_F(TileMapTest, DrawsOnlyWhatTheCameraSeesInPiecesWithinTiles) {
    // A 100 x 60 view at 0, 0 sees x -50..50 and y -30..30. Tile edges at -48, 0 and 48 cut it
    // into 4 pieces across and 2 down, drawn at 0..100 by 0..60 on screen. A 200 x 100 view at
    // -250, -230 sees x -350..-150, so the map's edge at -240 lands at 110 on screen.
    const struct {
        const char* what;
        int viewWidth, viewHeight;
        float cameraX, cameraY;
        float left, top, right, bottom;  // of everything drawn
        std::size_t pieces;
    } cases[] = {
        // The 10 x 10 map of 48-pixel tiles spans -240..240 on both axes.
        {"a view inside the map, starting mid-tile", 100, 60, 0, 0, 0, 0, 100, 60, 4 * 2},
        {"a view wider than the map ends at its right edge", 800, 200, 0, 0, 160, 0, 640, 200,
         10 * 6},
        {"a map starting inside the view begins where its edge falls", 200, 100, -250, -230, 110,
         40, 200, 100, 2 * 2},
        {"a view beside the map draws nothing", 100, 100, 400, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        device.graphics.Reset();
        auto map = Filled(10, 10);
        ACamera camera = Camera(c.viewWidth, c.viewHeight, c.cameraX, c.cameraY);
        map->Render(&camera);
        const auto quads = device.graphics.Quads();
        ASSERT_EQ(quads.size(), c.pieces) << c.what;
        if (quads.empty()) {
            continue;
        }
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const Quad& q : quads) {
            left = std::min(left, q.Left());
            top = std::min(top, q.Top());
            right = std::max(right, q.Right());
            bottom = std::max(bottom, q.Bottom());
            // No piece is wider than one tile, and each is drawn at its source size, without
            // scaling.
            EXPECT_LE(q.srcRight - q.srcLeft, 48) << c.what;
            EXPECT_EQ(q.Right() - q.Left(), q.srcRight - q.srcLeft) << c.what;
        }
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(top, c.top) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
        EXPECT_EQ(bottom, c.bottom) << c.what;
        // Every piece comes from the one tile set picture: one batch.
        EXPECT_EQ(device.graphics.Calls().size(), 1u) << c.what;
    }
}

TEST_F(TileMapTest, APartialTileShowsItsRemainingPartCentredOnItself) {
    auto map = Filled(10, 10);
    map->SetTile(5, 5, 6);  // sheet cell (2, 1): pixels 96..144 x 48..96
    // A 30 x 20 view whose top-left is map pixel (250, 255): 10 and 15 pixels into tile (5, 5).
    ACamera camera = Camera(30, 20, 25, 25);
    // Screen placement starts at the viewport origin, so the piece lands at 100, 200.
    camera.viewportOrigin = AVector2d(100, 200);
    map->Render(&camera);
    const auto quads = device.graphics.Quads();
    ASSERT_FALSE(quads.empty());
    const Quad& q = quads[0];
    EXPECT_EQ(q.Left(), 100);
    EXPECT_EQ(q.Top(), 200);
    EXPECT_EQ(q.Right(), 130);
    EXPECT_EQ(q.Bottom(), 220);
    // The source starts 10 and 15 pixels into the sheet cell at 96, 48, and spans the 30 x 20
    // view.
    EXPECT_EQ(q.srcLeft, 106);
    EXPECT_EQ(q.srcTop, 63);
    EXPECT_EQ(q.srcRight, 136);
    EXPECT_EQ(q.srcBottom, 83);
}

TEST_F(TileMapTest, WithoutACameraTheMapIsPlacedByItsPosition) {
    // A 2 x 1 map at 48, 24 has halves 48 and 24, so its left and top edges are at 0. With cell 0
    // emptied, only cell 1 is drawn, starting at x 48.
    auto map = Filled(2, 1);
    map->SetTile(0, 0, ATileMap::kEmpty);
    map->position->x = 48;
    map->position->y = 24;
    map->Render(nullptr);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Left(), 48);
    EXPECT_EQ(quads[0].Top(), 0);
}

TEST_F(TileMapTest, FlippedTilesDrawAsTiledDrawsThem) {
    using M = ATileMap;
    // Where the source picture's top-left and top-right corners land in a
    // 48 x 48 cell at (0, 0), and which source columns a 38-pixel piece
    // starting 10 pixels into the tile shows.
    const struct {
        std::uint8_t flags;
        float tlX, tlY, trX, trY;
        float srcLeft, srcTop, srcRight, srcBottom;  // of the partial piece
    } cases[] = {
        {0, 0, 0, 48, 0, 10, 0, 48, 48},
        {M::kFlipHorizontal, 48, 0, 0, 0, 0, 0, 38, 48},
        {M::kFlipVertical, 0, 48, 48, 48, 10, 0, 48, 48},
        {M::kFlipHorizontal | M::kFlipVertical, 48, 48, 0, 48, 0, 0, 38, 48},
        // Diagonal: the source's top row becomes the cell's left column.
        {M::kFlipDiagonal, 0, 0, 0, 48, 0, 10, 48, 48},
        {M::kFlipDiagonal | M::kFlipHorizontal, 48, 0, 48, 48, 0, 0, 48, 38},
        {M::kFlipDiagonal | M::kFlipVertical, 0, 48, 0, 0, 0, 10, 48, 48},
        {M::kFlipDiagonal | M::kFlipHorizontal | M::kFlipVertical, 48, 48, 48, 0, 0, 0, 48, 38},
    };
    for (const auto& c : cases) {
        device.graphics.Reset();
        auto map = Filled(1, 1);
        map->SetFlippedTile(0, 0, 0, c.flags);
        EXPECT_EQ(map->GetFlips(0, 0), c.flags);
        // The first call draws the whole cell, and the second starts 10 pixels in, so 38 pixels of
        // the tile show.
        map->DrawTiles(0, 0, 48, 48, 0, 0);
        map->DrawTiles(10, 0, 48, 48, 10, 0);
        const auto quads = device.graphics.Quads();
        ASSERT_EQ(quads.size(), 2u);
        const int f = c.flags;
        EXPECT_NEAR(quads[0].x[0], c.tlX, 1e-4) << f;
        EXPECT_NEAR(quads[0].y[0], c.tlY, 1e-4) << f;
        EXPECT_NEAR(quads[0].x[1], c.trX, 1e-4) << f;
        EXPECT_NEAR(quads[0].y[1], c.trY, 1e-4) << f;
        const Quad& piece = quads[1];
        EXPECT_EQ(piece.Left(), 10) << f;
        EXPECT_EQ(piece.Right(), 48) << f;
        EXPECT_EQ(piece.Top(), 0) << f;
        EXPECT_EQ(piece.Bottom(), 48) << f;
        EXPECT_EQ(piece.srcLeft, c.srcLeft) << f;
        EXPECT_EQ(piece.srcTop, c.srcTop) << f;
        EXPECT_EQ(piece.srcRight, c.srcRight) << f;
        EXPECT_EQ(piece.srcBottom, c.srcBottom) << f;
    }
    // A plain SetTile forgets the flips of the cell.
    auto map = Filled(1, 1);
    map->SetFlippedTile(0, 0, 1, M::kFlipVertical);
    map->SetTile(0, 0, 1);
    EXPECT_EQ(map->GetFlips(0, 0), 0);
}

TEST_F(TileMapTest, AnimatedTilesShowTheirFramesInTurnOnTheGameClock) {
    auto map = Filled(2, 1);
    map->SetTile(0, 0, 1);
    map->SetTile(1, 0, 1);
    // 100 ms of tile 2, a frame of no time that is never shown, 50 ms of tile 3.
    map->AnimateTile(1, {{2, 100}, {5, 0}, {3, 50}});
    const struct {
        int ms;
        int shown;
    } cases[] = {{0, 2}, {99, 2}, {100, 3}, {149, 3}, {150, 2}, {1000 * 150 + 120, 3}};
    for (const auto& c : cases) {
        device.gameClock.Restart();
        device.gameClock.Advance(c.ms);
        // ShownTile gives the frame due now for a tile index, while the cells keep holding 1.
        EXPECT_EQ(map->ShownTile(1), c.shown) << c.ms;
        // Both copies, and only the animated value.
        device.graphics.Reset();
        map->DrawTiles(0, 0, 96, 48, 0, 0);
        const auto quads = device.graphics.Quads();
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].srcLeft, quads[1].srcLeft);
        EXPECT_EQ(quads[0].srcLeft, 48 * (c.shown % 4)) << c.ms;
        // Tile 0 has no animation and shows as itself.
        EXPECT_EQ(map->ShownTile(0), 0);
    }
}

TEST_F(TileMapTest, AnimationsOfLongFramesAndManyFramesStayInBounds) {
    auto map = Filled(1, 1);
    // Two frames of the longest duration: the cycle passes an int.
    constexpr int kLongest = 2147483647;
    map->AnimateTile(1, {{2, kLongest}, {3, kLongest}});
    device.gameClock.Restart();
    // The cycle of 2 x 2147483647 ms does not fit in an int; at 2147483646 the first frame still
    // shows, and one more ms reaches the second.
    device.gameClock.Advance(kLongest - 1);
    EXPECT_EQ(map->ShownTile(1), 2);
    device.gameClock.Advance(1);
    EXPECT_EQ(map->ShownTile(1), 3);
    // Frames of no time around one that shows, found among many.
    std::vector<ATileMap::Frame> frames(40000, {4, 0});
    frames[30000] = {5, 10};
    map->AnimateTile(2, frames);
    // Only the one frame with time can show, whatever the clock reads.
    EXPECT_EQ(map->ShownTile(2), 5);
    // Animating a tile again replaces its frames in the count of the map's.
    map->AnimateTile(2, frames);
    // Tile 1 holds 2 frames and tile 2 holds 40000, so 40002 are in use; kMaxAnimationFrames -
    // 40001 more would pass the limit by one, so the call throws.
    std::vector<ATileMap::Frame> more(ATileMap::kMaxAnimationFrames - 40000 - 1, {4, 1});
    EXPECT_THROW(map->AnimateTile(3, more), platform::RuntimeError);
    // One fewer frame reaches the limit exactly and is accepted, which also shows that the refused
    // call added nothing.
    more.pop_back();
    map->AnimateTile(3, more);
    EXPECT_EQ(map->ShownTile(3), 4);
}

}  // namespace
