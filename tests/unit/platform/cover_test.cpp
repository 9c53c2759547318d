#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/cover.h"
#include "platform/graphics.h"
#include "platform/headless/device.h"
#include "platform/picture.h"

namespace {

// A picture in memory whose alpha comes from a function of the pixel, its
// colour from the position, so that a texel taken from the wrong place shows.
struct TestPicture {
    int width, height;
    std::vector<std::uint8_t> rgba;

    template <typename Alpha>
    TestPicture(int w, int h, Alpha alpha) : width(w), height(h) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::array<std::uint8_t, 4> pixel{static_cast<std::uint8_t>(x * 7),
                                                        static_cast<std::uint8_t>(y * 5), 90,
                                                        static_cast<std::uint8_t>(alpha(x, y))};
                rgba.insert(rgba.end(), pixel.begin(), pixel.end());
            }
        }
    }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Two 10 x 8 frames: the first a 4 x 3 block with a translucent texel,
// framed by transparent texels; the second wholly transparent.
const TestPicture kSprites(20, 8, [](int x, int y) {
    if (x >= 10 || x < 3 || x >= 7 || y < 2 || y >= 5) {
        return 0;
    }
    return x == 6 && y == 4 ? 128 : 255;
});
// Two cells of 32 x 32: the first wholly opaque, the second with a
// transparent 4 x 4 corner and a translucent stripe at its left.
const TestPicture kTiles(64, 32, [](int x, int y) {
    if (x < 32) {
        return 255;
    }
    if (x < 36 && y < 4) {
        return 0;
    }
    return x == 32 ? 100 : 255;
});

TEST(CoverMask, MeasuresWhatShowsAndWhetherItCoversWhatIsUnder) {
    const platform::Picture picture{"sprites.png", kSprites.width, kSprites.height, false,
                                    kSprites.rgba};
    const platform::CoverMask mask(picture);
    const struct {
        const char* what;
        platform::PixelRect area;
        platform::PixelRect shown;
        bool opaque;
    } cases[] = {
        {"a frame, trimmed to its block", {0, 0, 10, 8}, {3, 2, 4, 3}, false},
        {"the block without its translucent texel", {0, 0, 6, 8}, {3, 2, 3, 3}, true},
        {"part of the block", {4, 3, 10, 1}, {4, 3, 3, 1}, true},
        {"a wholly transparent frame", {10, 0, 10, 8}, {}, false},
        {"beyond the picture", {-5, -5, 100, 100}, {3, 2, 4, 3}, false},
        {"outside it", {30, 0, 5, 5}, {}, false},
    };
    for (const auto& c : cases) {
        const auto cover = mask.Measure(c.area);
        EXPECT_EQ(cover.shown, c.shown) << c.what;
        EXPECT_EQ(cover.opaque, c.opaque) << c.what;
    }
    // Across the 64-texel words the bits are kept in.
    const TestPicture wide(150, 2, [](int x, int) { return x >= 60 && x < 131 ? 255 : 0; });
    const platform::CoverMask wideMask({"wide.png", 150, 2, false, wide.rgba});
    const auto cover = wideMask.Measure({10, 0, 140, 2});
    EXPECT_EQ(cover.shown, (platform::PixelRect{60, 0, 71, 2}));
    EXPECT_TRUE(cover.opaque);
    // A picture made for its size only shows whole.
    EXPECT_EQ(platform::CoverMask(50, 40, true).Measure({40, 30, 20, 20}).shown,
              (platform::PixelRect{40, 30, 10, 10}));
}

using Canvas = std::vector<std::array<int, 3>>;
constexpr int kCanvasWidth = 140;
constexpr int kCanvasHeight = 60;

void Put(Canvas& canvas, int x, int y, const std::uint8_t* texel, bool blend) {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) {
        return;
    }
    auto& pixel = canvas[static_cast<std::size_t>(y) * kCanvasWidth + x];
    const int alpha = blend ? texel[3] : 255;
    for (int c = 0; c < 3; ++c) {
        pixel[c] = (texel[c] * alpha + pixel[c] * (255 - alpha) + 127) / 255;
    }
}

Canvas Checkered() {
    Canvas canvas(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight);
    for (int i = 0; i < kCanvasWidth * kCanvasHeight; ++i) {
        const int shade = (i % kCanvasWidth / 3 + i / kCanvasWidth / 3) % 2 ? 200 : 40;
        canvas[static_cast<std::size_t>(i)] = {shade, 255 - shade, shade / 2};
    }
    return canvas;
}

struct Draw {
    const char* picture;
    platform::PixelRect source;
    int x, y;
    bool asCell;  // measured through its whole 32 x 32 cell, as an atlas draws
};

// Recorded quads filled on the CPU the way the renderer fills them at
// scale 1 (each pixel centre takes the texel under it), unblended in
// opaque batches; against the whole source rectangles blended texel by
// texel, as drawing without trimming did. Every pixel must agree.
TEST(TrimmedQuads, DrawTheSamePictureAsWholeRectangles) {
    platform::headless::Device device;
    auto& graphics = device.graphics;
    const std::map<std::string, const TestPicture*> pictures{{"sprites.png", &kSprites},
                                                             {"tiles.png", &kTiles}};
    for (const auto& [name, picture] : pictures) {
        graphics.AddImage(name, picture->width, picture->height, picture->rgba);
    }
    std::string reason;
    auto sprites = graphics.LoadImage("sprites.png", 2, 0, reason);
    auto tiles = graphics.LoadImage("tiles.png", 1, 0, reason);
    ASSERT_TRUE(sprites && tiles);
    const Draw draws[] = {
        {"tiles.png", {0, 0, 32, 32}, 0, 20, true},      // opaque tile, starts an opaque batch
        {"tiles.png", {32, 0, 32, 32}, 32, 20, true},    // corner and stripe
        {"tiles.png", {40, 6, 20, 10}, 64, 20, true},    // a piece of the second cell
        {"tiles.png", {32, 0, 10, 10}, 90, 20, false},   // a rectangle measured as it is drawn
        {"sprites.png", {0, 0, 10, 8}, 28, 16, false},   // over both tiles
        {"sprites.png", {10, 0, 10, 8}, 50, 16, false},  // nothing shows
        {"sprites.png", {2, 3, 7, 4}, 110, 5, false},
    };
    Canvas expected = Checkered();
    graphics.BeginFrame();
    for (const Draw& draw : draws) {
        const TestPicture& picture = *pictures.at(draw.picture);
        const auto& image = draw.picture == std::string("tiles.png") ? *tiles : *sprites;
        const platform::PixelRect& s = draw.source;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                Put(expected, draw.x + x, draw.y + y, picture.At(s.x + x, s.y + y), true);
            }
        }
        const float x = static_cast<float>(draw.x);
        const float y = static_cast<float>(draw.y);
        if (&image == sprites.get()) {
            // Frames are numbered: the source is within frame 0 or 1.
            const int frame = s.x / 10;
            graphics.DrawImageRect(image, x, y, {s.x - frame * 10, s.y, s.width, s.height}, {}, 0,
                                   1, 1, frame);
        } else if (draw.asCell) {
            const auto cell = image.Measure({s.x / 32 * 32, 0, 32, 32});
            graphics.DrawImageRect(image, x, y, s, {}, 0, 1, 1, 0, &cell);
        } else {
            graphics.DrawImageRect(image, x, y, s, {}, 0, 1, 1, 0);
        }
    }
    graphics.EndFrame();

    Canvas drawn = Checkered();
    int quads = 0;
    for (const auto& call : graphics.Calls()) {
        for (const auto& quad : call.quads) {
            ++quads;
            const TestPicture& picture = *pictures.at(quad.picture);
            for (int y = static_cast<int>(quad.Top()); y < static_cast<int>(quad.Bottom()); ++y) {
                for (int x = static_cast<int>(quad.Left()); x < static_cast<int>(quad.Right());
                     ++x) {
                    const int u = static_cast<int>(std::floor(quad.srcLeft + (x - quad.Left())));
                    const int v = static_cast<int>(std::floor(quad.srcTop + (y - quad.Top())));
                    Put(drawn, x, y, picture.At(u, v), !call.opaque);
                }
            }
        }
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(quads, 6);  // the transparent frame draws nothing
    const auto& calls = graphics.Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_TRUE(calls[0].opaque);
    EXPECT_EQ(calls[0].quads.size(), 1u);
    // The sprite is cut to its block.
    const auto& sprite = calls.back().quads[calls.back().quads.size() - 2];
    EXPECT_EQ(sprite.Right() - sprite.Left(), 4);
    EXPECT_EQ(sprite.Bottom() - sprite.Top(), 3);
}

}  // namespace
