/*
 * Drives the headless Graphics backend and checks the draw calls it records. Each call holds quads
 * with screen bounds, source rectangles and vertex colours, plus a texture page, a blend mode, a
 * scissor and an opaque flag. The tests cover frames and handles, rotation about a given origin,
 * saving and restoring drawing state, the rules that break batches apart, opacity, scissor
 * clamping, ovals, discarded images and memory use across Reset. Further tests cover loading real
 * pictures into a renderer with a small largest texture, and the Letterbox fit that maps window
 * points back to the 800 x 480 canvas.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../boundedchild.h"
#include "platform/headless/device.h"
#include "platform/letterbox.h"

namespace {

using platform::headless::Quad;

class GraphicsTest : public ::testing::Test {
  protected:
    // Every test starts with these two pictures registered and a frame open. The 120 x 60 sheet
    // splits evenly into frames.
    GraphicsTest() {
        graphics.AddImage("sheet.png", 120, 60);
        graphics.AddImage("other.png", 10, 10);
        graphics.BeginFrame();
    }

    platform::headless::Device device;
    platform::headless::Graphics& graphics = device.graphics;
    // Why the last picture that failed to load did.
    std::string reason;
};

void ExpectBounds(const Quad& quad, float left, float top, float right, float bottom) {
    EXPECT_FLOAT_EQ(quad.Left(), left);
    EXPECT_FLOAT_EQ(quad.Top(), top);
    EXPECT_FLOAT_EQ(quad.Right(), right);
    EXPECT_FLOAT_EQ(quad.Bottom(), bottom);
}

// Loading with 3 frames gives frames of 40 x 60, and kMidHandle puts the handle at their centre,
// (20, 30).
TEST_F(GraphicsTest, ImagesFramesAndHandles) {
    auto centred = graphics.LoadImage("sheet.png", 3, platform::kMidHandle, reason);
    auto corner = graphics.LoadImage("sheet.png", 1, 0, reason);
    ASSERT_TRUE(centred && corner);
    EXPECT_EQ(centred->Width(), 40);
    EXPECT_EQ(centred->Height(), 60);
    EXPECT_FLOAT_EQ(centred->HandleX(), 20);
    EXPECT_FLOAT_EQ(centred->HandleY(), 30);
    EXPECT_EQ(graphics.LoadImage("missing.png", 1, 0, reason), nullptr);

    // Frame 2 drawn at (100, 50) lands at 100 - 20 = 80 and 50 - 30 = 20, running to 120 and 80.
    // Its source is the third 40-pixel column of the sheet, from 80 to 120.
    graphics.DrawImage(*centred, 100, 50, 2);
    graphics.DrawImage(*corner, 0.5f, 0);
    const auto quads = graphics.Quads();
    ASSERT_EQ(quads.size(), 2u);
    ExpectBounds(quads[0], 80, 20, 120, 80);
    EXPECT_FLOAT_EQ(quads[0].srcLeft, 80);
    EXPECT_FLOAT_EQ(quads[0].srcRight, 120);
    // A single frame with handle 0 is the whole 120 x 60 sheet, placed at its top-left corner,
    // including the half-pixel offset.
    ExpectBounds(quads[1], 0.5f, 0, 120.5f, 60);
}

TEST_F(GraphicsTest, DrawImageRectTurnsAboutTheOriginItIsGiven) {
    auto image = graphics.LoadImage("sheet.png", 1, platform::kMidHandle, reason);
    // The rectangle is 40 x 20, taken from x = 40 of the sheet. With origin (0, 0) and a 90-degree
    // turn, its 40-pixel top edge now rises from y = 100 to y = 60.
    graphics.DrawImageRect(*image, 200, 100, {40, 0, 40, 20}, {0, 0}, 90);
    // With no turn, origin (20, 10) places the rectangle at 200 - 20 = 180 and 100 - 10 = 90.
    graphics.DrawImageRect(*image, 200, 100, {40, 0, 40, 20}, {20, 10});
    // Neither origin stays with the shared picture: a plain draw still holds
    // it at the handle its load flags gave.
    graphics.DrawImage(*image, 200, 100);
    const auto quads = graphics.Quads();
    ASSERT_EQ(quads.size(), 3u);
    // The top edge, which ran right from (200, 100), now runs up.
    EXPECT_NEAR(quads[0].x[1], 200, 1e-4);
    EXPECT_NEAR(quads[0].y[1], 60, 1e-4);
    ExpectBounds(quads[0], 200, 60, 220, 100);
    EXPECT_FLOAT_EQ(quads[0].srcLeft, 40);
    EXPECT_FLOAT_EQ(quads[0].srcBottom, 20);
    ExpectBounds(quads[1], 180, 90, 220, 110);
    // The plain draw still uses the load handle (60, 30) of the whole sheet, so it spans 140 to
    // 260 and 70 to 130.
    ExpectBounds(quads[2], 140, 70, 260, 130);
}

TEST_F(GraphicsTest, PushingAndPoppingSavesTheWholeDrawingState) {
    graphics.SetColor(10, 20, 30);
    {
        // The scope saves the state on entry and restores it on exit. The check after the block
        // shows that colour, alpha, blend and scissor all come back.
        const platform::DrawingScope saved(graphics);
        graphics.Translate(100, 10);
        graphics.Scale(2, 3);
        graphics.SetColor(255, 0, 0);
        graphics.SetAlpha(0.5f);
        graphics.SetBlend(platform::Graphics::kBlendAdditive);
        graphics.SetScissor(10, 10, 50, 50);
        graphics.PushState();
        graphics.Translate(1000, 0);
        graphics.SetColor(0, 255, 0);
        // The inner push and pop undo the larger translation and the green colour before the
        // rectangle is drawn.
        graphics.PopState();
        // The rectangle is 5 x 5 at (1, 1). Under translate (100, 10) and scale (2, 3), it runs
        // from 102 to 100 + 2 * 6 = 112 and from 13 to 10 + 3 * 6 = 28. Alpha 0.5 becomes 128.
        graphics.DrawRect(1, 1, 5, 5);
    }
    // This pop is unmatched, and the second rectangle shows that the state is not disturbed by it.
    graphics.PopState();  // one pop too many changes nothing
    graphics.DrawRect(1, 1, 5, 5);
    const auto& calls = graphics.Calls();
    ASSERT_EQ(calls.size(), 2u);
    const Quad& inside = calls[0].quads.at(0);
    ExpectBounds(inside, 102, 13, 112, 28);
    EXPECT_EQ(std::vector<int>({inside.red, inside.green, inside.blue, inside.alpha}),
              std::vector<int>({255, 0, 0, 128}));
    EXPECT_EQ(calls[0].blend, platform::Graphics::kBlendAdditive);
    EXPECT_EQ(calls[0].scissor, (platform::Rect{10, 10, 50, 50}));
    const Quad& after = calls[1].quads.at(0);
    ExpectBounds(after, 1, 1, 6, 6);
    EXPECT_EQ(std::vector<int>({after.red, after.green, after.blue, after.alpha}),
              std::vector<int>({10, 20, 30, 255}));
    EXPECT_EQ(calls[1].blend, platform::Graphics::kBlendAlpha);
    // With no scissor set, it covers the whole 800 x 480 canvas.
    EXPECT_EQ(calls[1].scissor, (platform::Rect{0, 0, 800, 480}));
}

TEST_F(GraphicsTest, BatchesBreakOnPageBlendAndClipOnly) {
    graphics.AddImage("wide.png", 2100, 20);  // wider than a page
    auto sheet = graphics.LoadImage("sheet.png", 1, 0, reason);
    auto other = graphics.LoadImage("other.png", 1, 0, reason);
    auto wide = graphics.LoadImage("wide.png", 1, 0, reason);
    graphics.DrawImage(*sheet, 0, 0);
    graphics.SetColor(255, 0, 0);
    graphics.SetAlpha(0.5f);
    graphics.DrawImage(*sheet, 10, 0);  // colour and alpha travel in the vertices
    graphics.DrawImage(*other, 0, 0);   // another picture of the same page
    graphics.DrawImage(*wide, 0, 0);
    graphics.SetBlend(platform::Graphics::kBlendAdditive);
    graphics.DrawImage(*other, 0, 0);
    graphics.SetScissor(10, 10, 50, 50);
    graphics.DrawImage(*other, 0, 0);
    graphics.EndFrame();
    const auto& calls = graphics.Calls();
    ASSERT_EQ(calls.size(), 4u);
    // Two pictures sharing a page draw as one call, even across colour and alpha changes, because
    // those are stored per vertex.
    EXPECT_EQ(calls[0].texture, "sheet.png + other.png");
    ASSERT_EQ(calls[0].quads.size(), 3u);
    EXPECT_EQ(calls[0].quads[1].red, 255);
    EXPECT_EQ(calls[0].quads[1].green, 0);
    EXPECT_EQ(calls[0].quads[1].alpha, 128);
    EXPECT_EQ(calls[1].texture, "wide.png");
    // A picture wider than a page goes onto another page, which forces a new call. Changing the
    // blend mode and then the scissor each force one more, for four calls in all.
    EXPECT_NE(calls[1].page, calls[0].page);
    EXPECT_EQ(calls[2].page, calls[0].page);
    EXPECT_EQ(calls[2].blend, platform::Graphics::kBlendAdditive);
    EXPECT_EQ(calls[3].scissor, (platform::Rect{10, 10, 50, 50}));
    EXPECT_EQ(graphics.LastFrameBatches(), 4);
}

// Whether a batch may be drawn without blending: only when every quad in it
// replaces the pixels under it.
TEST_F(GraphicsTest, BatchesAreOpaqueOnlyWhenEveryQuadCoversWhatIsUnder) {
    graphics.AddImage("solid.png", 16, 16, true);
    auto solid = graphics.LoadImage("solid.png", 1, 0, reason);
    auto sheet = graphics.LoadImage("sheet.png", 1, 0, reason);  // has transparent pixels
    const struct {
        const char* what;
        const platform::Image* image;  // null for a flat rectangle
        float alpha;
        int blend;
        bool opaque;
    } cases[] = {
        {"opaque picture", solid.get(), 1, platform::Graphics::kBlendAlpha, true},
        {"transparent pixels", sheet.get(), 1, platform::Graphics::kBlendAlpha, false},
        {"alpha below 1", solid.get(), 0.99f, platform::Graphics::kBlendAlpha, false},
        {"additive", solid.get(), 1, platform::Graphics::kBlendAdditive, false},
        {"flat colour", nullptr, 1, platform::Graphics::kBlendAlpha, true},
        {"translucent flat colour", nullptr, 0.5f, platform::Graphics::kBlendAlpha, false},
        {"additive flat colour", nullptr, 1, platform::Graphics::kBlendAdditive, false},
    };
    // Each case runs on a freshly reset backend so that exactly one call is produced, and its
    // opaque flag comes from that single quad.
    for (const auto& c : cases) {
        graphics.Reset();
        graphics.BeginFrame();
        graphics.SetAlpha(c.alpha);
        graphics.SetBlend(c.blend);
        if (c.image) {
            graphics.DrawImage(*c.image, 0, 0);
        } else {
            graphics.DrawRect(0, 0, 10, 10);
        }
        const auto& calls = graphics.Calls();
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].opaque, c.opaque) << c.what;
    }
}

// A small opaque picture after a blended one is blended along with it
// rather than starting a batch: the same pixels, one batch fewer.
TEST_F(GraphicsTest, AChangeOfOpacityStartsABatchUnlessTheOpaqueQuadIsSmall) {
    graphics.AddImage("solid.png", 32, 32, true);
    graphics.AddImage("chip.png", 8, 8, true);
    auto solid = graphics.LoadImage("solid.png", 1, 0, reason);
    auto chip = graphics.LoadImage("chip.png", 1, 0, reason);
    graphics.DrawImage(*solid, 0, 0);
    graphics.DrawImage(*solid, 40, 0);
    graphics.SetAlpha(0.5f);
    graphics.DrawImage(*solid, 80, 0);
    graphics.SetAlpha(1);
    graphics.DrawImage(*chip, 120, 0);
    graphics.DrawImage(*solid, 160, 0);
    const auto& calls = graphics.Calls();
    // The two 32-pixel quads at full alpha form one opaque batch. The half-alpha quad starts a
    // blended batch, and the 8 x 8 chip joins it instead of starting a new one. The full-size
    // opaque quad that follows starts the third call.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].quads.size(), 2u);
    EXPECT_TRUE(calls[0].opaque);
    EXPECT_EQ(calls[1].quads.size(), 2u);
    EXPECT_FALSE(calls[1].opaque);
    EXPECT_TRUE(calls[2].opaque);
}

TEST_F(GraphicsTest, ScissorIsKeptOnTheCanvas) {
    graphics.SetScissor(-10, 400, 900, 200);
    // The rectangle is clipped to the canvas: x from -10 becomes 0, and the height 200 from y =
    // 400 shrinks to 80.
    EXPECT_EQ(graphics.GetScissor(), (platform::Rect{0, 400, 800, 80}));
    graphics.SetScissor(100, 100, -5, 10);
    // A negative width becomes 0 instead of turning the rectangle around.
    EXPECT_EQ(graphics.GetScissor().width, 0);
}

TEST_F(GraphicsTest, OvalsFillTheirBoxWithFlatColour) {
    // The arguments are a box, from (100, 100) with size 80 x 40. The quads have no texture and
    // together fill it.
    graphics.DrawOval(100, 100, 80, 40);
    const auto& calls = graphics.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, "");
    float left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const auto& quad : calls[0].quads) {
        left = std::min(left, quad.Left());
        right = std::max(right, quad.Right());
        top = std::min(top, quad.Top());
        bottom = std::max(bottom, quad.Bottom());
    }
    EXPECT_NEAR(left, 100, 0.01);
    EXPECT_NEAR(right, 180, 0.01);
    // The tolerance is looser at the top and bottom.
    EXPECT_NEAR(top, 100, 0.1);
    EXPECT_NEAR(bottom, 140, 0.1);
}

TEST_F(GraphicsTest, DiscardedPicturesDrawNothing) {
    auto image = graphics.LoadImage("sheet.png", 1, 0, reason);
    // Discarding stops all drawing, yet the picture keeps reporting its size.
    image->Discard();
    graphics.DrawImage(*image, 0, 0);
    EXPECT_TRUE(graphics.Calls().empty());
    EXPECT_EQ(image->Width(), 120);
}

// A process that draws without frames and resets the backend after each
// piece of work, as the fuzz targets do, stays flat however long it runs.
TEST_F(GraphicsTest, ResetKeepsNothingOfWhatWasDrawn) {
    // That is 2000 pieces of 500 quads each, a million in all, run under a bound on time and
    // memory.
    const auto cost = bounded::RunBounded([this] {
        auto image = graphics.LoadImage("sheet.png", 1, 0, reason);
        for (int piece = 0; piece < 2000; ++piece) {
            for (int quad = 0; quad < 500; ++quad) {
                graphics.DrawImage(*image, static_cast<float>(quad), 0);
            }
            graphics.Reset();
        }
        return std::to_string(graphics.Calls().size());
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.answer, "0");
    // Peak memory is checked only when the platform can measure it.
    if (cost.memoryMeasured) {
        EXPECT_LT(cost.peakMiB, 8);  // a million quads kept would take 80 MiB
    }
}

// A renderer whose textures are at most 512 pixels on a side, reading the
// shipped pictures as every backend does.
class SmallRenderer : public platform::headless::Graphics {
  public:
    // The lower largest-texture size also limits how big a page can be.
    SmallRenderer() { SetLargestTexture(512); }
};

TEST(GraphicsPictures, PicturesAreReadAndKeptWithinTheRenderersLargestTexture) {
    platform::headless::Device device;
    SmallRenderer graphics;
    const std::string data = BRACKENFOLD_DATA_DIR;
    std::string reason;
    EXPECT_EQ(graphics.LoadImage(data + "/bg.png", 1, 0, reason), nullptr);
    // The 800 x 480 background exceeds 512 on its wider side, so it is refused with its size in
    // the reason.
    EXPECT_EQ(reason, "800 x 480 pixels is larger than this renderer's largest texture, 512 x 512");
    EXPECT_EQ(graphics.LoadImage(data + "/missing.png", 1, 0, reason), nullptr);
    EXPECT_EQ(reason, "no such file or directory");
    // Pages are no larger than the renderer takes either: only two copies of
    // a 480 x 231 font fit in one.
    std::vector<std::shared_ptr<platform::Image>> fonts;
    // A 512-pixel page holds two 231-pixel-high copies of the font, 462 pixels in all. The third
    // copy opens a second page.
    for (int i = 0; i < 3; ++i) {
        fonts.push_back(graphics.LoadImage(data + "/clockfont.png", 1, 0, reason));
        ASSERT_NE(fonts.back(), nullptr);
    }
    EXPECT_EQ(fonts[0]->GetTexture()->Page().Width(), 512);
    EXPECT_EQ(graphics.LivePages(), 2);
}

TEST(Letterbox, FitsTheCanvasAndMapsPointsBack) {
    const struct {
        int width, height;
        float scale, offsetX, offsetY;
    } cases[] = {
        {800, 480, 1, 0, 0},  {1600, 960, 2, 0, 0},       {1000, 480, 1, 100, 0},
        {800, 600, 1, 0, 60}, {1920, 1080, 2.25f, 60, 0}, {400, 480, 0.5f, 0, 120},
    };
    // The scale is the smaller of the two ratios, and the leftover space is split evenly. For 1920
    // x 1080 the scale is min(2.4, 2.25) = 2.25, which makes the canvas 1800 wide and leaves (1920
    // - 1800) / 2 = 60 on each side. The canvas centre then maps back to (400, 240).
    for (const auto& c : cases) {
        const auto box = platform::Letterbox::Fit(800, 480, c.width, c.height);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(box.ToCanvasX(c.offsetX + 400 * c.scale), 400);
        EXPECT_FLOAT_EQ(box.ToCanvasY(c.offsetY + 240 * c.scale), 240);
    }
}

}  // namespace
