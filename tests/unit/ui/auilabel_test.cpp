/*
 * Checks how AUILabel sizes, places and draws its text with the fixture's font. By the numbers
 * below, a glyph box is 10 wide and 20 tall at scale 1. Each test sets fields or calls setters,
 * then reads the label's position box or the quads that the headless graphics device recorded
 * during Render. In these tests maxWidth is always written before SetScale, and the effective
 * scale is checked after that call.
 */
#include "framework/auilabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/acamera.h"
#include "framework/textalign.h"
#include "ui_test.h"

namespace {

using platform::headless::Quad;

class LabelTest : public UiTest {
  protected:
    std::shared_ptr<AUILabel> Label(const std::u16string& text) {
        auto label = std::make_shared<AUILabel>(font);
        label->SetText(text);
        return label;
    }
};

TEST_F(LabelTest, MaxWidthShrinksTheTextButNeverGrowsIt) {
    const std::u16string text(25, u'x');  // 250 pixels at scale 1
    // A label 250 wide with maxWidth 100 is scaled by 100 / 250 = 0.4. A scale already under that
    // cap, such as 0.3, stays as it is. A maxWidth of 0 puts no cap on scale 2. A cap of 300
    // leaves scale 1 instead of enlarging it.
    const struct {
        float maxWidth, scale, effective;
    } cases[] = {{100, 1, 0.4f}, {100, 0.3f, 0.3f}, {0, 2, 2}, {300, 1, 1}};
    for (const auto& c : cases) {
        auto label = Label(text);
        label->maxWidth = c.maxWidth;
        label->SetScale(c.scale);
        EXPECT_FLOAT_EQ(label->effectiveScale, c.effective) << c.maxWidth << " " << c.scale;
        EXPECT_FLOAT_EQ(label->position->halfWidth, 125 * c.effective);
        EXPECT_FLOAT_EQ(label->position->halfHeight, 10 * c.effective);
    }
    // With no text the width is zero, so the cap does not lower the scale.
    auto empty = Label(u"");
    empty->maxWidth = 100;
    empty->SetScale(1);
    EXPECT_EQ(empty->effectiveScale, 1);
}

TEST_F(LabelTest, BoundsFollowTheAlignmentAndDrawingMatchesThem) {
    // "AB" at scale 2 is 38 wide. Alignment -1 ends it at the anchor 700, 0 centres it there, and
    // 1 starts it there.
    const struct {
        int alignment;
        float left, right;
    } cases[] = {{-1, 662, 700}, {0, 681, 719}, {1, 700, 738}};
    for (const auto& c : cases) {
        auto label = std::make_shared<AUILabel>(font);
        label->SetPosition(700, 100);
        label->SetAlignment(c.alignment);
        label->SetText(u"AB");
        label->SetScale(2);
        EXPECT_EQ(label->position->Left(), c.left) << c.alignment;
        EXPECT_EQ(label->position->Right(), c.right) << c.alignment;
        EXPECT_EQ(label->position->y, 100);

        device.graphics.Reset();
        label->Render(nullptr);
        const auto quads = device.graphics.Quads();
        // One quad is recorded per glyph.
        ASSERT_EQ(quads.size(), 2u);
        // Glyphs snap to whole pixels of the scaled space.
        EXPECT_NEAR(quads[0].Left(), c.left, 1) << c.alignment;
        EXPECT_NEAR(quads[1].Right(), c.right, 1) << c.alignment;
    }
}

TEST_F(LabelTest, SetPositionCentresTheBoundsUntilTheNextLayout) {
    auto label = Label(u"AB");
    label->SetAlignment(textalign::kLeft);
    label->SetPosition(50, 60);
    EXPECT_EQ(label->position->x, 50);
    EXPECT_EQ(label->GetAnchor().x, 50);
    label->SetText(u"ABAB");
    // "ABAB" at scale 1 is 38 wide, so the relayout by the left alignment moves the centre 19
    // right of the anchor: 50 + 19 = 69.
    EXPECT_EQ(label->position->x, 69);
    EXPECT_EQ(label->GetText(), u"ABAB");
}

TEST_F(LabelTest, CopiesDrawFirstAtLeastAPixelAwayAndWhiteComesBack) {
    auto label = Label(u"A");
    label->SetPosition(100, 100);
    label->SetColor(10, 20, 30);
    label->SetDropColor(1, 2, 3);
    label->SetDropOffset(3, 2);
    label->highlightRed = 200;
    label->highlightOffsetX = 4;
    label->SetScale(2);
    // Style 3 draws both the highlight and the drop copy. The second half shows that style 1 draws
    // one copy, which still lands a pixel right and down when the drop offset is zero.
    label->SetStyle(3);
    label->Render(nullptr);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 3u);
    // At scale 2: the highlight 8 pixels left and at least 1 up (2 in the
    // scaled space's whole pixels), the drop copy 6 right and 4 down, then the text.
    EXPECT_EQ(quads[0].red, 200);
    EXPECT_EQ(quads[0].Left() - quads[2].Left(), -8);
    EXPECT_EQ(quads[0].Top() - quads[2].Top(), -2);
    EXPECT_EQ(quads[1].red, 1);
    EXPECT_EQ(quads[1].blue, 3);
    EXPECT_EQ(quads[1].Left() - quads[2].Left(), 6);
    EXPECT_EQ(quads[1].Top() - quads[2].Top(), 4);
    EXPECT_EQ(quads[2].green, 20);
    // After drawing the coloured copies, the device colour is back to white.
    EXPECT_EQ(device.graphics.ColorRed(), 255);
    EXPECT_EQ(device.graphics.ColorGreen(), 255);
    EXPECT_EQ(device.graphics.ColorBlue(), 255);

    device.graphics.Reset();
    label->SetStyle(1);
    label->SetDropOffset(0, 0);
    label->SetScale(1);
    label->Render(nullptr);
    const auto plain = device.graphics.Quads();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].Left() - plain[1].Left(), 1);
    EXPECT_EQ(plain[0].Top() - plain[1].Top(), 1);
}

TEST_F(LabelTest, ThroughACameraTheAnchorIsMovedAndHiddenTextSkipped) {
    ACamera camera;
    camera.Init(800, 480);
    camera.SetX(1000);
    camera.SetY(240);
    auto label = Label(u"AB");
    label->SetAlignment(textalign::kLeft);
    label->SetPosition(700, 240);
    label->Invalidate();
    // With Init(800, 480) and the camera at x 1000, world x 700 maps to 700 - 1000 + 400 = 100 on
    // screen, since the camera x is the view's centre.
    label->Render(&camera);
    auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Left(), 100);
    EXPECT_EQ(label->screenPosition.x, 100);

    device.graphics.Reset();
    label->SetPosition(500, 240);
    label->Invalidate();
    label->Render(&camera);
    // At world x 500 the text would start at screen x -100 and end left of 0, so nothing is drawn.
    EXPECT_TRUE(device.graphics.Quads().empty());
}

}  // namespace
