#include "framework/atileobjectlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/acamera.h"
#include "headless_test.h"

namespace {

class TileObjectLayerTest : public HeadlessTest {
  protected:
    TileObjectLayerTest() { device.graphics.AddImage("tiles.png", 160, 16); }

    // The frames (by the texels they are cut from) drawn through a camera
    // centred on (x, y), in order.
    std::vector<int> DrawnFrames(ATileObjectLayer& layer, float x, float y) {
        ACamera camera;
        camera.Init(800, 480);
        camera.SetX(x);
        camera.SetY(y);
        device.graphics.Reset();
        layer.Render(&camera);
        std::vector<int> frames;
        for (const auto& quad : device.graphics.Quads()) {
            frames.push_back(static_cast<int>(quad.srcLeft) / 16);
        }
        return frames;
    }
};

// Only the tiles near the view are looked at, through a grid over a world
// far larger than the view: what is drawn must be what a walk over every
// tile would draw, in the same order.
TEST_F(TileObjectLayerTest, DrawsTheTilesInViewInTheirOrderWhereverTheyLie) {
    auto atlas = std::make_shared<ATextureAtlas>(u"tiles.png", 16, 16, 0, 0);
    const auto tile = [&](int frame, float left, float top, float width, float height) {
        ATileObjectLayer::Tile t;
        t.atlas = atlas;
        t.frame = frame;
        t.left = left;
        t.top = top;
        t.width = width;
        t.height = height;
        return t;
    };
    ATileObjectLayer layer;
    layer.InitDrawable();
    layer.SetTiles({
        tile(0, -100000, -100000, 16, 16),    // the far corner
        tile(1, -200000, -300, 400000, 600),  // a band across the whole world
        tile(2, 390, 10, 32, 32),             // across the view's right edge
        tile(3, -20, -20, 40, 40),            // the centre
        tile(4, 100000, 100000, -64, -64),    // the other corner, mirrored by its size
        tile(5, 1000, 0, 16, 16),             // beside the view
        tile(6, 0, 0, 16, 16),                // the centre again, drawn last
    });
    const struct {
        const char* what;
        float x, y;
        std::vector<int> frames;
    } cases[] = {
        {"the centre", 0, 0, {1, 2, 3, 6}},      {"a corner", -100000, -100000, {0}},
        {"the other corner", 99990, 99990, {4}}, {"the band's end", 199990, 0, {1}},
        {"beside the view", 1200, 0, {1, 5}},    {"nowhere", 50000, -50000, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawnFrames(layer, c.x, c.y), c.frames) << c.what;
    }
}

}  // namespace
