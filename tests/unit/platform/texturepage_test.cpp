#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/graphics.h"
#include "platform/headless/device.h"
#include "platform/shelfpacker.h"

namespace {

using platform::PixelRect;

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

PixelRect WithBorder(const PixelRect& r, int border) {
    return {r.x - border, r.y - border, r.width + 2 * border, r.height + 2 * border};
}

// Rectangles of many sizes, handed out and given back in rounds as scenes
// load and free their pictures: none leaves the area, none overlaps another
// in use, and the room freed is found again, round after round, also while a
// few rectangles stay in use for good.
TEST(ShelfPacker, NeverOverlapsAndTakesFreedSpaceBack) {
    platform::ShelfPacker packer(512, 512);
    std::vector<PixelRect> held;
    auto round = [&] {
        std::mt19937 sizes(11);  // the same sizes every round
        int placed = 0;
        for (int i = 0; i < 200; ++i) {
            const int width = 8 + static_cast<int>(sizes() % 120);
            const int height = 8 + static_cast<int>(sizes() % 90);
            const auto rect = packer.Allocate(width, height);
            if (!rect) {
                continue;
            }
            ++placed;
            EXPECT_EQ(rect->width, width);
            EXPECT_EQ(rect->height, height);
            EXPECT_TRUE(rect->x >= 0 && rect->y >= 0 && rect->x + width <= 512 &&
                        rect->y + height <= 512);
            for (const auto& other : held) {
                EXPECT_FALSE(Overlap(*rect, other)) << "rectangle " << i;
            }
            held.push_back(*rect);
        }
        return placed;
    };
    auto releaseAllBut = [&](std::size_t kept, unsigned seed) {
        std::mt19937 order(seed);
        std::shuffle(held.begin() + static_cast<std::ptrdiff_t>(kept), held.end(), order);
        while (held.size() > kept) {
            packer.Release(held.back());
            held.pop_back();
        }
    };

    const int full = round();
    EXPECT_GT(full, 20);
    for (unsigned scene = 0; scene < 5; ++scene) {
        releaseAllBut(0, scene);
        EXPECT_TRUE(packer.Empty());
        EXPECT_EQ(round(), full) << "scene " << scene;
    }
    // The first three stay, as persistent pictures do.
    releaseAllBut(3, 99);
    const int beside = round();
    EXPECT_GT(beside, full / 2);
    for (unsigned scene = 0; scene < 10; ++scene) {
        releaseAllBut(3, scene);
        EXPECT_EQ(round(), beside) << "scene " << scene;
    }
    EXPECT_FALSE(packer.Allocate(513, 1));
    EXPECT_FALSE(packer.Allocate(0, 10));
}

class TexturePageTest : public ::testing::Test {
  protected:
    TexturePageTest() { graphics.BeginFrame(); }

    std::shared_ptr<platform::Image> Load(const std::string& name, int width, int height,
                                          int frames = 1) {
        graphics.AddImage(name, width, height);
        std::string reason;
        return graphics.LoadImage(name, frames, 0, reason);
    }

    platform::headless::Device device;
    platform::headless::Graphics& graphics = device.graphics;
};

// A crowd of people, each four pictures from four sheets, drawn person by
// person: one page, so one batch.
TEST_F(TexturePageTest, PicturesOfOnePageShareABatch) {
    const char* names[] = {"body1.png", "hat1.png", "shirt1.png", "pants1.png"};
    std::vector<std::shared_ptr<platform::Image>> layers;
    for (const char* name : names) {
        layers.push_back(Load(name, 120, 240));
    }
    for (int person = 0; person < 52; ++person) {
        for (const auto& layer : layers) {
            graphics.DrawImageRect(*layer, static_cast<float>(person * 10), 100, {40, 120, 40, 60},
                                   {});
        }
    }
    graphics.EndFrame();
    const auto& calls = graphics.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, "body1.png + hat1.png + shirt1.png + pants1.png");
    ASSERT_EQ(calls[0].quads.size(), 52u * 4);
    EXPECT_EQ(calls[0].quads[5].picture, "hat1.png");
    EXPECT_EQ(graphics.LastFrameBatches(), 1);
    EXPECT_EQ(graphics.LivePages(), 1);
}

// A picture wider or taller than a page, with its border, has a page to itself
// and still draws whole; a page that is full makes a new one.
TEST_F(TexturePageTest, PicturesThatDoNotFitGetTheirOwnTexture) {
    const int side = platform::Graphics::kPageSize;
    const struct {
        const char* name;
        int width, height;
    } cases[] = {
        {"tall.png", 20, side + 1},
        {"edge.png", side, 10},  // fits only without a border
        {"half1.png", side / 2 + 200, side / 2 + 200},
        {"half2.png", side / 2 + 200, side / 2 + 200},
    };
    std::vector<std::shared_ptr<platform::Image>> images;
    for (const auto& c : cases) {
        images.push_back(Load(c.name, c.width, c.height));
        graphics.DrawImage(*images.back(), 0, 0);
    }
    const auto& calls = graphics.Calls();
    ASSERT_EQ(calls.size(), 4u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].texture, cases[i].name);
        const auto& quad = calls[i].quads.at(0);
        EXPECT_EQ(quad.srcLeft, 0);
        EXPECT_EQ(quad.srcTop, 0);
        EXPECT_EQ(quad.srcRight, static_cast<float>(cases[i].width));
        EXPECT_EQ(quad.srcBottom, static_cast<float>(cases[i].height));
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(calls[i].page, calls[j].page)
                << cases[i].name << " shares with " << cases[j].name;
        }
    }
    EXPECT_EQ(graphics.LivePages(), 4);
}

// Every frame and every cell of pictures packed tightly together samples
// only its own picture: the places (with their borders) never overlap, and
// each quad's texture coordinates lie inside its picture at the exact pixels.
TEST_F(TexturePageTest, SourceRectanglesStayInsideTheirPicture) {
    struct Sheet {
        std::string name;
        int width, height, frames;
        std::shared_ptr<platform::Image> image;
    };
    // Tiles first, then the people beside them and the rest below.
    std::vector<Sheet> sheets{{"tiles.png", 768, 576, 16, nullptr}};
    for (int i = 0; i < 10; ++i) {
        sheets.push_back({"person" + std::to_string(i) + ".png", 120, 240, 3, nullptr});
    }
    sheets.push_back({"dead.png", 160, 50, 4, nullptr});
    sheets.push_back({"life.png", 200, 48, 4, nullptr});
    sheets.push_back({"odd.png", 33, 17, 3, nullptr});  // frames of 11 pixels
    for (auto& sheet : sheets) {
        sheet.image = Load(sheet.name, sheet.width, sheet.height, sheet.frames);
        ASSERT_TRUE(sheet.image);
    }
    EXPECT_EQ(graphics.LivePages(), 1);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto* texture = sheets[i].image->GetTexture();
        for (std::size_t j = 0; j < i; ++j) {
            const auto* other = sheets[j].image->GetTexture();
            ASSERT_EQ(&texture->Page(), &other->Page());
            EXPECT_FALSE(Overlap(WithBorder(texture->Place(), platform::Graphics::kPageBorder),
                                 WithBorder(other->Place(), platform::Graphics::kPageBorder)))
                << sheets[i].name << " and " << sheets[j].name;
        }
    }
    for (const auto& sheet : sheets) {
        const auto& image = *sheet.image;
        for (int frame = 0; frame < sheet.frames; ++frame) {
            graphics.Reset();
            graphics.DrawImage(image, 0, 0, frame);
            // Every 10 x 10 cell of the frame, as an atlas draws cells.
            for (int y = 0; y + 10 <= image.Height(); y += 10) {
                for (int x = 0; x + 10 <= image.Width(); x += 10) {
                    graphics.DrawImageRect(image, 0, 0, {x, y, 10, 10}, {}, 0, 1, 1, frame);
                }
            }
            const auto quads = graphics.Quads();
            ASSERT_FALSE(quads.empty());
            const float left = static_cast<float>(frame * image.Width());
            EXPECT_EQ(quads[0].srcLeft, left) << sheet.name << " frame " << frame;
            EXPECT_EQ(quads[0].srcRight, left + static_cast<float>(image.Width()));
            EXPECT_EQ(quads[0].srcBottom, static_cast<float>(image.Height()));
            for (const auto& quad : quads) {
                ASSERT_EQ(quad.picture, sheet.name) << "frame " << frame;
                EXPECT_GE(quad.srcLeft, left);
                EXPECT_LE(quad.srcRight, left + static_cast<float>(image.Width()));
                EXPECT_GE(quad.srcTop, 0);
                EXPECT_LE(quad.srcBottom, static_cast<float>(image.Height()));
            }
        }
    }
}

// A source rectangle that reaches past the picture draws only the part
// inside it, where it would be without clipping.
TEST_F(TexturePageTest, SourceRectanglesAreCutAtThePicturesEdge) {
    auto sheet = Load("sheet.png", 120, 60, 3);
    Load("neighbour.png", 50, 50);
    graphics.DrawImageRect(*sheet, 100, 100, {30, -10, 40, 40}, {}, 0, 1, 1,
                           2);                                                  // frame 2: 80..120
    graphics.DrawImageRect(*sheet, 100, 100, {50, 0, 10, 10}, {}, 0, 1, 1, 2);  // wholly outside
    const auto quads = graphics.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].picture, "sheet.png");
    EXPECT_EQ(quads[0].srcLeft, 110);
    EXPECT_EQ(quads[0].srcRight, 120);
    EXPECT_EQ(quads[0].srcTop, 0);
    EXPECT_EQ(quads[0].srcBottom, 30);
    EXPECT_FLOAT_EQ(quads[0].Left(), 100);
    EXPECT_FLOAT_EQ(quads[0].Right(), 110);
    EXPECT_FLOAT_EQ(quads[0].Top(), 110);
    EXPECT_FLOAT_EQ(quads[0].Bottom(), 140);
}

// Scenes come and go: their pictures are discarded at each switch while a
// persistent one stays. The space is reused, so the pages do not pile up,
// and a page goes with its last picture.
TEST_F(TexturePageTest, DiscardedPicturesGiveTheirSpaceBack) {
    auto persistent = Load("loading.jpg", 800, 480);
    int pagesWithAScene = 0;
    for (int scene = 0; scene < 30; ++scene) {
        std::vector<std::shared_ptr<platform::Image>> pictures;
        for (int i = 0; i < 12; ++i) {
            pictures.push_back(
                Load("scene" + std::to_string(i) + ".png", 300 + 37 * i, 200 + 23 * i));
        }
        if (scene == 0) {
            pagesWithAScene = graphics.LivePages();
            EXPECT_GE(pagesWithAScene, 2);
        }
        EXPECT_EQ(graphics.LivePages(), pagesWithAScene) << "scene " << scene;
        for (const auto& picture : pictures) {
            picture->Discard();
        }
        EXPECT_EQ(graphics.LivePages(), 1) << "scene " << scene;
    }
    persistent->Discard();
    EXPECT_EQ(graphics.LivePages(), 0);
}

}  // namespace
