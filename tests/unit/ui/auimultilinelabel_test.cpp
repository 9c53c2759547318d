/*
 * Checks AUIMultilineLabel: how SetText and Rebuild cut text into line labels, wrap them at
 * maxWidth, stack them from the anchor and size the block's bounds, and how clicks turn pages.
 * Lines are only read after Rebuild, which each test calls after SetText and after setting the
 * fields that Rebuild uses. Widths follow the fixture font's 10-pixel glyphs, and lines are 20
 * high at scale 1. Drawing is checked by counting the quads the headless graphics device records,
 * one per character with blanks included.
 */
#include "framework/auimultilinelabel.h"
#include "framework/textalign.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui_test.h"

namespace {

class MultilineTest : public UiTest {
  protected:
    // The label is built without a font, so the fixture's font is made the default before any test
    // creates one.
    MultilineTest() { SetDefaultFont(font); }

    std::vector<std::u16string> Lines(const std::u16string& text, int maxWidth = 800) {
        AUIMultilineLabel label;
        label.maxWidth = maxWidth;
        label.SetText(text);
        label.Rebuild();
        std::vector<std::u16string> result;
        for (const auto& line : label.lines) {
            result.push_back(line->GetText());
        }
        return result;
    }

    // The label gets its only Update while the button is held, so a click acts through the press.
    // Clearing the hits keeps that press from being seen again by a later Update.
    void Click(AUIMultilineLabel& label, float x, float y) {
        Pointer(x, y, true);
        label.Update(33, nullptr, nullptr);
        Pointer(x, y, false);
        device.input.ClearHits();
    }
};

using Texts = std::vector<std::u16string>;

TEST_F(MultilineTest, BreakMarkersQuotesAndBlanks) {
    // The cases show the rules. Each form of break marker ends the line when a blank comes before
    // it, and that blank stays on the earlier line. A marker glued to the word before it is kept
    // as text, and "end<br>" even gains a trailing blank. Quotes split the text and are dropped.
    // Tabs and newlines fold into single blanks. Empty text still makes one empty line.
    const struct {
        std::u16string text;
        Texts lines;
    } cases[] = {
        {u"x one<br/>two", {u"x one", u"two"}},
        {u"x one<br />two", {u"x one", u"two"}},
        {u"x one<br>two", {u"x one", u"two"}},
        {u"a <br> b", {u"a ", u"b"}},
        {u"say \"hi\" now", {u"say ", u"hi", u"now"}},
        {u"one<br>two three", {u"one<br> two three"}},
        {u"him. <br />.  * Move", {u"him. ", u".  * Move"}},
        {u"", {u""}},
        {u"end<br>", {u"end<br> "}},
        {u"tail <br>", {u"tail ", u""}},
        {u"tabs \tand\n lines", {u"tabs and lines"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(c.text), c.lines);
    }
}

TEST_F(MultilineTest, WrapsBeforeTheLimitWithoutCountingTheBlank) {
    const struct {
        std::u16string text;
        int maxWidth;
        Texts lines;
    } cases[] = {
        // 40 + 40 fits in 81; the line is then 90 wide, and 90 + 40 does not.
        {u"aaaa bbbb cccc", 81, {u"aaaa bbbb", u"cccc"}},
        // Reaching the limit exactly is too wide.
        {u"aaaa bbbb", 80, {u"aaaa", u"bbbb"}},
        // A word wider than the line gets a line of its own and stays whole.
        {u"ab xxxxxxxxxx c", 50, {u"ab", u"xxxxxxxxxx", u"c"}},
        {u"xxxxxxxxxx c", 50, {u"xxxxxxxxxx", u"c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(c.text, c.maxWidth), c.lines) << c.maxWidth;
    }
}

TEST_F(MultilineTest, LinesHangFromTheAnchorWithTheBlockBounds) {
    AUIMultilineLabel label;
    label.maxWidth = 300;
    label.SetAlignment(textalign::kLeft);
    label.scale = 2;
    label.red = 7;
    // At scale 2 a line is 40 high, so the first line's anchor sits half a line, 20, below the top
    // at 50.
    label.SetPosition(100, 50);
    EXPECT_EQ(label.anchor.y, 70);
    label.SetText(u"one <br/>two<br/>three");
    label.Rebuild();
    ASSERT_EQ(label.lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(label.lines[i]->GetAnchor().x, 100);
        EXPECT_EQ(label.lines[i]->GetAnchor().y, 70 + 40 * i);
        EXPECT_EQ(label.lines[i]->effectiveScale, 2);
        EXPECT_EQ(label.lines[i]->alignment, 1);
        EXPECT_EQ(label.lines[i]->red, 7);
    }
    // The block spans maxWidth 300 from the left-aligned anchor, so its centre is 100 + 150 = 250.
    // Its height is 3 lines of 40, giving a half height of 60 and a top of 50.
    EXPECT_EQ(label.position->x, 250);
    EXPECT_EQ(label.position->halfWidth, 150);
    EXPECT_EQ(label.position->halfHeight, 60);
    EXPECT_EQ(label.position->Top(), 50);

    label.Render(nullptr);
    const auto quads = device.graphics.Quads();
    // "one " gives 4 quads, "two" 3 and "three" 5. The last bottom is 50 + 3 × 40 = 170.
    ASSERT_EQ(quads.size(), 12u);
    EXPECT_EQ(quads[0].Left(), 100);
    EXPECT_EQ(quads[0].Top(), 50);
    EXPECT_EQ(quads[11].Bottom(), 170);
    EXPECT_EQ(quads[0].red, 7);
}

TEST_F(MultilineTest, VerticalAlignmentMovesTheBlockUp) {
    // Three lines of 20 make a block 60 tall. Alignment 0 centres it on y 90, which puts the first
    // line at 70. Alignment 1 ends the block at 90, so its centre is 60 and the first line is at
    // 40. Alignment 5 places the lines as 1 does but keeps the y of 100 written by hand.
    const struct {
        int verticalAlignment;
        float firstLineY, centreY;
    } cases[] = {{0, 70, 90}, {1, 40, 60}, {5, 40, 100}};
    for (const auto& c : cases) {
        AUIMultilineLabel label;
        label.verticalAlignment = c.verticalAlignment;
        label.SetPosition(0, 90);
        // Overwriting y shows which alignments set the block's centre again on Rebuild.
        label.position->y = 100;
        label.SetText(u"a <br>b<br>c");
        label.Rebuild();
        ASSERT_EQ(label.lines.size(), 3u);
        EXPECT_EQ(label.lines[0]->GetAnchor().y, c.firstLineY) << c.verticalAlignment;
        EXPECT_EQ(label.lines[2]->GetAnchor().y, c.firstLineY + 40) << c.verticalAlignment;
        EXPECT_EQ(label.position->y, c.centreY) << c.verticalAlignment;
    }
}

// Counting the page-turn hook lets the test tell real turns from the click that finishes.
class CountingLabel : public AUIMultilineLabel {
  public:
    void OnPageTurned() override { ++turns; }
    int turns = 0;
};

TEST_F(MultilineTest, PagesTurnOnClicksInsideAndTheLastOneFinishes) {
    CountingLabel label;
    // Seven lines at 3 per page make pages of 3, 3 and 1 lines. Each page starts again at the top,
    // and the bounds cover one page: 3 × 20 / 2 = 30 as the half height.
    label.linesPerPage = 3;
    label.SetAlignment(textalign::kLeft);
    label.SetPosition(0, 0);
    label.SetText(u"a <br>b<br>c<br>d<br>e<br>f<br>g");
    label.Rebuild();
    ASSERT_EQ(label.lines.size(), 7u);
    EXPECT_EQ(label.lines[4]->GetAnchor().y, label.lines[1]->GetAnchor().y);
    EXPECT_EQ(label.position->halfHeight, 30);

    const auto shown = [&] {
        device.graphics.Reset();
        label.Render(nullptr);
        return device.graphics.Quads().size();
    };
    // The first page draws "a ", "b" and "c", which is 2 + 1 + 1 quads.
    EXPECT_EQ(shown(), 4u);
    // x 900 is outside the bounds, so this click changes nothing.
    Click(label, 900, 10);
    EXPECT_EQ(label.page, 0);
    Click(label, 10, 10);
    EXPECT_EQ(label.page, 1);
    Click(label, 10, 10);
    EXPECT_EQ(label.page, 2);
    EXPECT_EQ(shown(), 1u);
    EXPECT_FALSE(label.finished);
    // On the last page a click marks the label finished instead of turning, so only two turns are
    // counted. Rebuild clears the flag.
    Click(label, 10, 10);
    EXPECT_EQ(label.page, 2);
    EXPECT_TRUE(label.finished);
    EXPECT_EQ(label.turns, 2);
    label.Rebuild();
    EXPECT_FALSE(label.finished);
}

TEST_F(MultilineTest, NoLinesPerPageShowsEverythingWithoutDividing) {
    AUIMultilineLabel label;
    // With no page size, a click inside turns nothing and all lines are drawn: "a " and "b" make 3
    // quads.
    label.linesPerPage = 0;
    label.verticalAlignment = 0;
    label.SetText(u"a <br>b");
    label.Rebuild();
    Click(label, label.position->x, label.position->y);
    label.Render(nullptr);
    EXPECT_EQ(device.graphics.Quads().size(), 3u);
}

TEST_F(MultilineTest, HiddenDrawsNothingAndOpacityIsRestored) {
    AUIMultilineLabel label;
    label.SetText(u"a b");
    label.Rebuild();
    label.visible = false;
    label.Render(nullptr);
    EXPECT_TRUE(device.graphics.Quads().empty());

    label.visible = true;
    label.alpha = 0.5f;
    label.Render(nullptr);
    const auto quads = device.graphics.Quads();
    ASSERT_FALSE(quads.empty());
    // Half opacity becomes 128 of 255 on the quads, and the device's alpha is back to 1 after
    // Render.
    EXPECT_EQ(quads[0].alpha, 128);
    EXPECT_EQ(device.graphics.GetAlpha(), 1);
}

}  // namespace
