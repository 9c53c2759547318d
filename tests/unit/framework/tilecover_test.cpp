/*
 * Checks that a tile cover, built from a scene's layers and refreshed before a frame, leaves a
 * ground cell undrawn only where a tile in a higher layer fills that cell with fully opaque
 * texels. Each case builds the same two four-cell maps, changes them before or after the build,
 * renders one frame and reads back which ground columns were drawn. Changes made after the build
 * have to reach the cover through Refresh or the render, so those cases show what the cover
 * notices.
 */
#include "framework/tilecover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "framework/alayer.h"
#include "framework/ascene.h"
#include "framework/atilemap.h"
#include "framework/atileset.h"
#include "headless_test.h"

namespace {

// Tile edge in texels, and also the width in pixels of one map cell, used again to turn a drawn
// quad's left edge back into a column.
constexpr int kTile = 8;

// Five 8 x 8 tiles: opaque; opaque but for one transparent texel; wholly
// translucent; wholly transparent; opaque again.
std::vector<std::uint8_t> CoverPicture() {
    // Row-major RGBA, 40 texels wide and 8 high, four bytes per texel.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < 5 * kTile; ++x) {
            const int tile = x / kTile;
            // Tile 1 loses a single texel, at column 5 of row 6 inside the tile, so only a
            // per-texel check can tell it apart from tile 0.
            const bool hole = tile == 1 && x % kTile == 5 && y == 6;
            // Tile 2 is alpha 128 throughout, tile 3 and the hole are 0, every other texel is 255;
            // for example x 21 falls in tile 2 and gets 128.
            const int alpha = tile == 2 ? 128 : tile == 3 || hole ? 0 : 255;
            // Red is 40 times the tile index, which keeps the tiles' colours apart.
            const std::uint8_t texel[] = {static_cast<std::uint8_t>(40 * tile), 90, 30,
                                          static_cast<std::uint8_t>(alpha)};
            rgba.insert(rgba.end(), std::begin(texel), std::end(texel));
        }
    }
    return rgba;
}

// A ground of four opaque cells; over it, in a layer two layers up, tiles
// 0 to 3 of the cover picture side by side.
struct Maps {
    AScene scene;
    std::shared_ptr<ALayer> groundLayer = std::make_shared<ALayer>();
    std::shared_ptr<ALayer> upperLayer = std::make_shared<ALayer>();
    std::shared_ptr<ATileMap> ground = std::make_shared<ATileMap>();
    std::shared_ptr<ATileMap> upper = std::make_shared<ATileMap>();
};

struct Case {
    const char* what;
    // Runs before TileCover::Build, so the cover sees this change when it is built.
    std::function<void(Maps&)> beforeBuild;
    // Runs between Build and Refresh, so this change reaches the cover only through Refresh or the
    // render.
    std::function<void(Maps&)> afterBuild;
    std::set<int> groundDrawn;  // columns
};

class TileCoverTest : public HeadlessTest {
  protected:
    TileCoverTest() {
        device.graphics.AddImage("ground.png", kTile, kTile, true);
        device.graphics.AddImage("cover.png", 5 * kTile, kTile, CoverPicture());
    }

    static void Place(ATileMap& map, std::shared_ptr<ATextureAtlas> atlas) {
        // Four cells in one row, each kTile wide, matching the SetTile calls on columns 0 to 3
        // below.
        map.Init(std::move(atlas), 4, 1);
        // Drawn without a camera, with its top-left corner at the screen's.
        map.position->x = map.position->halfWidth;
        map.position->y = map.position->halfHeight;
    }

    // The columns of the ground that a frame draws, the cover built after
    // `beforeBuild` and the frame drawn after `afterBuild`.
    std::set<int> GroundDrawn(const Case& c) {
        Maps maps;
        Place(*maps.ground, std::make_shared<ATextureAtlas>(u"ground.png", kTile, kTile, 0, 0));
        Place(*maps.upper, std::make_shared<ATextureAtlas>(u"cover.png", kTile, kTile, 0, 0));
        for (int col = 0; col < 4; ++col) {
            maps.ground->SetTile(col, 0, 0);
            // Upper cell col shows picture tile col: opaque, holed, translucent, transparent, so
            // only column 0 can hide the ground.
            maps.upper->SetTile(col, 0, col);
        }
        maps.groundLayer->Init();
        maps.groundLayer->drawables.push_back(maps.ground);
        maps.upperLayer->Init();
        maps.upperLayer->drawables.push_back(maps.upper);
        // An empty layer between the ground and the upper map, so the cover has to look past a
        // layer that draws nothing.
        auto between = std::make_shared<ALayer>();
        between->Init();
        maps.scene.layers = {maps.groundLayer, between, maps.upperLayer};
        if (c.beforeBuild) {
            c.beforeBuild(maps);
        }
        // A fresh cover for each case, built from the layer list as beforeBuild left it.
        TileCover cover;
        cover.Build(maps.scene.layers);
        if (c.afterBuild) {
            c.afterBuild(maps);
        }
        cover.Refresh();
        auto& graphics = device.graphics;
        // Reset drops the quads recorded so far, so Quads() holds this frame alone.
        graphics.Reset();
        graphics.BeginFrame();
        maps.scene.Render();
        graphics.EndFrame();
        std::set<int> drawn;
        for (const auto& quad : graphics.Quads()) {
            if (quad.picture == "ground.png") {
                // Column from the quad's left edge: a ground quad starting at x 16 is column 2.
                drawn.insert(static_cast<int>(quad.Left()) / kTile);
            }
        }
        return drawn;
    }
};

// Every ground column drawn, meaning the cover hid nothing.
const std::set<int> kAll{0, 1, 2, 3};
// Only the opaque tile hides the ground.
const std::set<int> kCovered{1, 2, 3};

TEST_F(TileCoverTest, AGroundCellIsLeftOutOnlyWhereAnOpaqueTileAboveFillsIt) {
    const Case cases[] = {
        {"as built", {}, {}, kCovered},
        {"flipped and rotated",
         [](Maps& m) {
             m.upper->SetFlippedTile(
                 0, 0, 0,
                 ATileMap::kFlipDiagonal | ATileMap::kFlipHorizontal | ATileMap::kFlipVertical);
         },
         {},
         kCovered},
        {"animated among opaque pictures",
         [](Maps& m) {
             // Frames 0 and 4 are both opaque, so the cell stays covered whichever frame shows.
             m.upper->AnimateTile(0, {{0, 100}, {4, 100}});
         },
         {},
         kCovered},
        {"animated into a transparent picture",
         [](Maps& m) {
             m.upper->AnimateTile(0, {{0, 100}, {3, 100}});
         },
         {},
         kAll},
        {"the upper layer at half opacity", [](Maps& m) { m.upper->alpha = 0.5f; }, {}, kAll},
        {"made half opaque after the build", {}, [](Maps& m) { m.upper->alpha = 0.5f; }, kAll},
        {"the upper map hidden after the build",
         {},
         [](Maps& m) { m.upper->visible = false; },
         kAll},
        {"the upper layer hidden after the build",
         {},
         [](Maps& m) { m.upperLayer->visible = false; },
         kAll},
        {"the upper layer shown again later", [](Maps& m) { m.upperLayer->visible = false; },
         [](Maps& m) { m.upperLayer->visible = true; }, kAll},
        {"the upper map moved by a pixel", {}, [](Maps& m) { m.upper->position->x += 1; }, kAll},
        {"the ground moved by a pixel", {}, [](Maps& m) { m.ground->position->y -= 1; }, kAll},
        {"the upper map drawn without the camera",
         {},
         [](Maps& m) { m.upperLayer->ignoreCamera = true; },
         kAll},
        {"its cell given a tile with a hole", {}, [](Maps& m) { m.upper->SetTile(0, 0, 1); }, kAll},
        {"tiles shifted by their set's offset",
         [](Maps& m) {
             // The same picture used as a tile set whose offsetX shifts where its tiles are drawn,
             // away from the ground's cells.
             auto set = std::make_shared<ATileSet>(u"cover.png", kTile, kTile, 0, 0, 1, 0);
             set->offsetX = 2;
             m.upper->SetTileSet(set);
         },
         {},
         kAll},
        {"both maps in one layer, the upper drawn after",
         [](Maps& m) {
             // The upper map moves into the ground's layer, drawn after the ground, with no layer
             // above the ground.
             m.upperLayer->drawables.clear();
             m.groundLayer->drawables.push_back(m.upper);
         },
         {},
         kAll},
        {"the upper layer under the ground",
         [](Maps& m) { std::swap(m.scene.layers.front(), m.scene.layers.back()); },
         {},
         kAll},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroundDrawn(c), c.groundDrawn) << c.what;
    }
}

}  // namespace
