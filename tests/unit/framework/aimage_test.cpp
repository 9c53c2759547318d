/*
 * Checks that an AImage gets its picture from the image library with one frame and flags 1. It
 * sizes itself from that picture with integer half sizes and draws one quad centred on its
 * position, turned about that centre. The fixture registers a 41 by 30 picture, so halving the odd
 * width shows the truncation.
 */
#include "framework/aimage.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/aimagelibrary.h"
#include "framework/atextureatlas.h"
#include "headless_test.h"

namespace {

class ImageTest : public HeadlessTest {
  protected:
    ImageTest() { device.graphics.AddImage("button.png", 41, 30); }
};

TEST_F(ImageTest, SizedFromItsPictureHalvedAsIntegers) {
    AImage image(u"button.png");
    EXPECT_EQ(image.image, GetImage(u"button.png", 1, 1));
    EXPECT_EQ(image.Width(), 41);
    EXPECT_EQ(image.Height(), 30);
    // 41 / 2 truncates to 20, while 30 / 2 is exactly 15.
    EXPECT_EQ(image.position->halfWidth, 20);
    EXPECT_EQ(image.position->halfHeight, 15);
    EXPECT_EQ(image.resource.get(), static_cast<ADrawableResource*>(&image));
}

TEST_F(ImageTest, DrawnWholeAndCentredAtTheExactPosition) {
    AImage image(u"button.png");
    image.position->x = 100.5f;
    image.position->y = 50.25f;
    image.Render(nullptr);
    const auto calls = device.graphics.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, "button.png");
    ASSERT_EQ(calls[0].quads.size(), 1u);
    const auto& quad = calls[0].quads[0];
    // The quad's left edge uses the full width halved in floating point, not halfWidth: 100.5 -
    // 20.5 = 80 and 100.5 + 20.5 = 121, where halfWidth would give 80.5.
    EXPECT_EQ(quad.Left(), 80);
    EXPECT_EQ(quad.Top(), 35.25f);
    EXPECT_EQ(quad.Right(), 121);
    EXPECT_EQ(quad.Bottom(), 65.25f);
    EXPECT_EQ(quad.srcRight, 41);
    EXPECT_EQ(quad.srcBottom, 30);
}

TEST_F(ImageTest, TurnsAboutItsCentre) {
    AImage image(u"button.png");
    image.position->x = 100;
    image.position->y = 100;
    image.rotation = 90;
    image.Render(nullptr);
    const auto quad = device.graphics.Quads().at(0);
    // Turned by 90, the 41 by 30 quad's bounds become 30 wide and 41 tall: 100 ± 15 across and 100
    // ± 20.5 down.
    EXPECT_NEAR(quad.Left(), 85, 1e-3);
    EXPECT_NEAR(quad.Right(), 115, 1e-3);
    EXPECT_NEAR(quad.Top(), 79.5, 1e-3);
    EXPECT_NEAR(quad.Bottom(), 120.5, 1e-3);
}

TEST_F(ImageTest, StaysCentredAfterAnAtlasMovedTheSharedHandle) {
    AImage image(u"button.png");
    ATextureAtlas atlas(image.image);
    atlas.DrawCell(0, 0, 0);
    image.Render(nullptr);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 2u);
    // The second quad is the image's own, at its default position 0, 0, still 20.5 and 15 from its
    // centre after the atlas drew from the same handle.
    EXPECT_EQ(quads[1].Left(), -20.5f);
    EXPECT_EQ(quads[1].Top(), -15);
}

TEST_F(ImageTest, MissingPictureIsEmptyAndDrawsNothing) {
    AImage image(u"absent_image.png");
    // An unknown file leaves no picture and zero sizes, and neither Render nor SetImage(nullptr)
    // draws anything.
    EXPECT_EQ(image.image, nullptr);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.position->halfWidth, 0);
    image.Render(nullptr);
    image.SetImage(nullptr);
    EXPECT_TRUE(device.graphics.Quads().empty());
}

TEST_F(ImageTest, BeingItsOwnResourceDoesNotKeepItAlive) {
    auto image = std::make_shared<AImage>(u"button.png");
    const std::weak_ptr<AImage> watch = image;
    // The resource field points back at the image, yet dropping the only outside owner still frees
    // it.
    image.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
