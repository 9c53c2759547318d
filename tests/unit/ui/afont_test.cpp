/*
 * Exercises AFont on the headless graphics device: loading glyph descriptions from scratch files,
 * rejecting bad ones with one error line that starts with the file's name, mapping character codes
 * to glyph indices, and the quads that DrawText, DrawGlyph and DrawGlyphCentered record. Each test
 * draws and then reads the recorded quads back through Glyphs(). A test that draws more than once
 * calls device.graphics.Reset() first, so earlier quads do not count. Tests that load a working
 * description register its picture with AddImage before Load. The last test checks that the shared
 * default, clock and score fonts are rebuilt over the same pictures after ReleaseTransient, and
 * cleared by ResetFonts.
 */
#include "framework/afont.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/aimagelibrary.h"
#include "framework/textalign.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"
#include "ui_test.h"

namespace {

using platform::headless::Quad;

class FontTest : public UiTest {
  protected:
    // Only the glyph quads, in drawing order.
    std::vector<Quad> Glyphs() { return device.graphics.Quads(); }
};

std::string Description(const std::string& attributes, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<glyphs " + attributes + ">" + body + "</glyphs>\n";
}

// The width " +20px" reads as 20 and maxChar "66.9" as 66, because numbers are read as leading
// integers after blanks. Each data pair is a hex width scaled to the cell: FF gives the full 20
// and 80 gives 10. Only two widths result for characters 65..66, so the second data element adds
// none.
TEST_F(FontTest, LoadsTheDescriptionWithLenientNumbersAndHexWidths) {
    ScratchDirectory dir;
    device.graphics.AddImage("pics/two.png", 40, 33);
    const std::string path = dir.Write(
        "two.xml", Description("width=\" +20px\" height=\"33\" minChar=\"65\" maxChar=\"66.9\" "
                               "defaultChar=\"65\" src=\"two.png\"",
                               "<data>\n  FF80 </data><data>0000</data>"));
    AFont font;
    // Load returns the font itself, and the picture is found as the prefix pics/ joined with src.
    EXPECT_EQ(&font.Load(platform::Utf8ToUtf16(path), u"pics/"), &font);
    EXPECT_EQ(font.widths, (std::vector<std::int32_t>{20, 10}));
    EXPECT_EQ(font.minChar, 65);
    EXPECT_EQ(font.maxChar, 66);
    EXPECT_EQ(font.defaultChar, 65);
    EXPECT_EQ(font.GetHeight(), 33);
    ASSERT_NE(font.atlas, nullptr);
    EXPECT_EQ(font.atlas->image, GetImage(u"pics/two.png", 1, 0));
    // Cells take the description's width and height, 20 x 33.
    EXPECT_EQ(font.atlas->CellWidth(), 20);
    EXPECT_EQ(font.atlas->CellHeight(), 33);
}

TEST_F(FontTest, BadDescriptionsGiveOneLineNamingTheFile) {
    const std::string good =
        "width=\"10\" height=\"10\" minChar=\"65\" maxChar=\"66\" "
        "defaultChar=\"65\" src=\"x.png\"";
    // Each case pairs file content with a fragment the error must contain. short_data has 3 digits
    // where 2 characters need 4. huge_range spans INT_MIN..INT_MAX, and the message shows the full
    // 4294967296, so the count does not wrap.
    const struct {
        const char* name;
        std::string content;
        const char* problem;
    } cases[] = {
        {"empty", "", "not a font description"},
        {"truncated", Description(good, "<data>FFFF</data>").substr(0, 60),
         "not a font description"},
        // Columns count characters, not bytes.
        {"mismatched", Description(good, "\n<data>\xC3\xA9\xE5\x9C\xB0</dat>"),
         "not a font description (Start-end tags mismatch at line 3, column 11)"},
        {"no_data", Description(good, "<widths>FFFF</widths>"), "no \"data\" element"},
        {"no_src",
         Description("width=\"10\" height=\"10\" minChar=\"65\" maxChar=\"66\" "
                     "defaultChar=\"65\"",
                     "<data>FFFF</data>"),
         "no \"src\" attribute"},
        {"backwards",
         Description("width=\"10\" height=\"10\" minChar=\"66\" maxChar=\"65\" "
                     "defaultChar=\"65\" src=\"x.png\"",
                     "<data>FFFF</data>"),
         "maxChar 65 is below minChar 66"},
        {"default_outside",
         Description("width=\"10\" height=\"10\" minChar=\"65\" maxChar=\"66\" "
                     "defaultChar=\"63\" src=\"x.png\"",
                     "<data>FFFF</data>"),
         "defaultChar 63 is outside 65..66"},
        {"short_data", Description(good, "<data>FFF</data>"), "holds 3 digits for 2 characters"},
        {"huge_range",
         Description("width=\"10\" height=\"10\" minChar=\"-2147483648\" "
                     "maxChar=\"2147483647\" defaultChar=\"0\" src=\"x.png\"",
                     "<data>FF</data>"),
         "holds 2 digits for 4294967296 characters"},
        {"no_cells",
         Description("width=\"0\" height=\"10\" minChar=\"65\" maxChar=\"66\" "
                     "defaultChar=\"65\" src=\"x.png\"",
                     "<data>FFFF</data>"),
         "glyph cells of 0 x 10 pixels"},
        {"blank_in_pair", Description(good, "<data>F 80</data>"),
         "Hex String must be of length 2, 4 or 8"},
        {"glyph_in_range", Description(good, "<data>FFFF</data><glyph code=\"66\" width=\"FF\"/>"),
         "glyph code 66 has a glyph already"},
        {"glyph_twice",
         Description(good,
                     "<data>FFFF</data><glyph code=\"8230\" width=\"FF\"/>"
                     "<glyph code=\"8230\" width=\"80\"/>"),
         "glyph code 8230 has a glyph already"},
        {"glyph_beyond_utf16",
         Description(good, "<data>FFFF</data><glyph code=\"65536\" width=\"FF\"/>"),
         "glyph code 65536 is no 16-bit character code"},
        {"glyph_without_width", Description(good, "<data>FFFF</data><glyph code=\"8230\"/>"),
         "no \"width\" attribute"},
        {"glyph_width_long",
         Description(good, "<data>FFFF</data><glyph code=\"8230\" width=\"FFF\"/>"),
         "Hex String must be of length 2, 4 or 8"},
    };
    ScratchDirectory dir;
    for (const auto& c : cases) {
        const std::string path = dir.Write(std::string(c.name) + ".xml", c.content);
        AFont font;
        try {
            font.Load(platform::Utf8ToUtf16(path), u"");
            ADD_FAILURE() << c.name << " loaded";
        } catch (const platform::RuntimeError& error) {
            const std::string message = error.what();
            // The message must start with Font and the quoted path, hold the problem and stay on
            // one line.
            EXPECT_EQ(message.find("Font \"" + path + "\": "), 0u) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        // A failed Load keeps nothing of the bad description.
        EXPECT_TRUE(font.widths.empty()) << c.name;
    }
    // Nothing readable in place of a description is named as what it is.
    const std::string missing = dir.Write("gone.xml", "");
    std::filesystem::remove(missing);
    const std::string pipe = dir.Write("pipe.xml", "");
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& [path, problem] : {std::pair<std::string, std::string>{
                                            missing, "cannot be read (no such file or directory)"},
                                        {pipe, "cannot be read (a named pipe, not a file)"}}) {
        try {
            AFont().Load(platform::Utf8ToUtf16(path), u"");
            ADD_FAILURE() << path << " loaded";
        } catch (const platform::RuntimeError& error) {
            // Unreadable inputs give the exact message, with the reason in parentheses.
            EXPECT_EQ(error.what(), "Font \"" + path + "\": " + problem);
        }
    }
}

TEST_F(FontTest, PairStrippedToNothingIsZero) {
    device.graphics.AddImage("x.png", 30, 10);
    ScratchDirectory dir;
    const std::string path =
        dir.Write("blank.xml", Description("width=\"10\" height=\"10\" minChar=\"65\" "
                                           "maxChar=\"67\" defaultChar=\"65\" src=\"x.png\"",
                                           "<data>FF  FF</data>"));
    AFont font;
    font.Load(platform::Utf8ToUtf16(path), u"");
    EXPECT_EQ(font.widths, (std::vector<std::int32_t>{10, 0, 10}));
}

// As these checks show, the fixture's font maps 'A' to glyph 33, so 32 is its first code. Codes
// 200 and 10 lie outside its range and take glyph 31, the 9-pixel '?'.
TEST_F(FontTest, CodesOutsideTheRangeUseTheDefaultGlyph) {
    for (const int code : {200, 10}) {
        EXPECT_EQ(font->GlyphIndex(code), 31) << code;
        EXPECT_EQ(font->TextWidth(std::u16string(1, static_cast<char16_t>(code))), 9) << code;
    }
    EXPECT_EQ(font->GlyphIndex('A'), 33);
    EXPECT_EQ(font->TextWidth(u""), 0);

    device.graphics.Reset();
    // \xC8 is code 200 and the newline is code 10. Both draw as '?' one after the other instead of
    // breaking the line, so 'A' starts at 9 + 9 = 18.
    font->DrawText(u"\xC8\nA", 0, 100, textalign::kLeft, 1, 0);
    const auto quads = Glyphs();
    ASSERT_EQ(quads.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        // '?' is glyph 31: column 12, row 1 of the 19-column sheet.
        EXPECT_EQ(quads[i].srcLeft, 12 * 16);
        // Cells are 16 pixels wide and 20 high, so row 1 starts at y 20.
        EXPECT_EQ(quads[i].srcTop, 20);
        EXPECT_EQ(quads[i].Right() - quads[i].Left(), 9);
        EXPECT_EQ(quads[i].Left(), 9 * i);
    }
    EXPECT_EQ(quads[2].Left(), 18);
}

// Characters far above the range, listed one by one, take the cells after
// the range's in the order listed; what is listed nowhere is still the default.
TEST_F(FontTest, SingleGlyphsBeyondTheRangeTakeTheNextCells) {
    device.graphics.AddImage("five.png", 40, 20);
    ScratchDirectory dir;
    const std::string path = dir.Write(
        "five.xml", Description("width=\"10\" height=\"20\" minChar=\"65\" maxChar=\"66\" "
                                "defaultChar=\"65\" src=\"five.png\"",
                                "<data>FFFF</data><glyph code=\"8230\" width=\"80\"/>"
                                "<glyph code=\" 8211\" width=\"CC\"/>"));
    AFont loaded;
    loaded.Load(platform::Utf8ToUtf16(path), u"");
    // Range glyphs come first, then each listed glyph in order. On 10-pixel cells, 80 scales to 5
    // and CC to 8. The code " 8211" is read despite its leading blank.
    EXPECT_EQ(loaded.widths, (std::vector<std::int32_t>{10, 10, 5, 8}));
    const struct {
        char16_t code;
        int glyph;
    } cases[] = {{u'A', 0}, {u'B', 1}, {u'\u2026', 2}, {u'\u2013', 3}, {u'\u2014', 0}, {u'C', 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(loaded.GlyphIndex(c.code), c.glyph) << static_cast<int>(c.code);
    }
    // 10 for 'A', 5 for the ellipsis and 8 for the dash make 23.
    EXPECT_EQ(loaded.TextWidth(u"A\u2026\u2013"), 23);
    device.graphics.Reset();
    // Align 1 anchors the left edge, as the alignment test below shows.
    loaded.DrawText(u"\u2013\u2026", 0, 50, 1, 1, 0);
    const auto quads = Glyphs();
    ASSERT_EQ(quads.size(), 2u);
    // In the 40-pixel row of 10-pixel cells, glyph 3 starts at x 30 and glyph 2 at x 20; the
    // second quad starts where the first one's 8 pixels end.
    EXPECT_EQ(quads[0].srcLeft, 30);
    EXPECT_EQ(quads[0].Right() - quads[0].Left(), 8);
    EXPECT_EQ(quads[1].srcLeft, 20);
    EXPECT_EQ(quads[1].Left(), 8);
}

TEST_F(FontTest, AlignmentKeepsTheAnchorOnScreenAtAnyScale) {
    EXPECT_EQ(font->TextWidth(u"AB"), 19);
    for (const float scale : {1.0f, 2.0f, 0.5f, 0.3f, 3.7f}) {
        // Below zero anchors the right edge, zero the middle and above zero the left. With scale
        // 2, "AB" spans 38 pixels, so a right-anchored line runs from about 662 to 700.
        for (const int align : {-1, 0, 1}) {
            device.graphics.Reset();
            font->DrawText(u"AB", 700, 240, align, scale, 0);
            const auto quads = Glyphs();
            ASSERT_EQ(quads.size(), 2u);
            const float left = quads[0].Left();
            const float right = quads[1].Right();
            // Glyph corners snap to whole pixels of the scaled space.
            const float anchor = align < 0 ? right : align == 0 ? (left + right) / 2 : left;
            EXPECT_NEAR(anchor, 700, scale + 0.01f) << scale << " " << align;
            EXPECT_NEAR(right - left, 19 * scale, scale + 0.01f) << scale;
            // The line is centred vertically on the given y.
            EXPECT_NEAR((quads[0].Top() + quads[0].Bottom()) / 2, 240, scale) << scale;
        }
    }
    EXPECT_EQ(device.graphics.GetMatrix().ix, 1);
}

TEST_F(FontTest, ScaleZeroDrawsTinyWithoutDividingByZero) {
    // Zero, negative and NaN scales must each still give two quads, finite and at x 400, narrower
    // than 0.002, so a bad scale draws tiny and never as infinity or NaN.
    for (const float scale : {0.0f, -2.0f, NAN}) {
        device.graphics.Reset();
        font->DrawText(u"AB", 400, 240, textalign::kLeft, scale, 0);
        const auto quads = Glyphs();
        ASSERT_EQ(quads.size(), 2u);
        for (const auto& quad : quads) {
            EXPECT_TRUE(std::isfinite(quad.Left()) && std::isfinite(quad.Bottom()));
            EXPECT_NEAR(quad.Left(), 400, 0.01);
            EXPECT_LT(quad.Right() - quad.Left(), 0.002);
        }
    }
}

TEST_F(FontTest, CentredGlyphSitsHalfItsWidthAndHalfTheHeightBackAndMissingOnesAreSkipped) {
    // 'C' - 32 is the glyph index of 'C'; its quad is 10 x 20. Centred on (100, 50.7), it spans
    // 95..105 and lands on whole pixels at 40..60.
    font->DrawGlyphCentered('C' - 32, 100, 50.7f);
    const auto quads = Glyphs();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Left(), 95);
    EXPECT_EQ(quads[0].Right(), 105);
    EXPECT_EQ(quads[0].Top(), 40);
    EXPECT_EQ(quads[0].Bottom(), 60);

    device.graphics.Reset();
    // Indices -1, 95 and 1000 have no glyph in this font, so none of them draws anything.
    font->DrawGlyph(-1, 0, 0, 0);
    font->DrawGlyph(95, 0, 0, 0);
    font->DrawGlyphCentered(1000, 0, 0);
    EXPECT_TRUE(Glyphs().empty());

    // A picture with one row of cells has no 'A' (glyph 33): it still advances.
    device.graphics.AddImage("row.png", 16 * 19, 20);
    // The new atlas has one row of 19 cells of 16 x 20, so only glyphs 0..18 have cells. 'A' draws
    // nothing, but '!' (glyph 1) still lands after A's 12-pixel advance.
    font->atlas = std::make_shared<ATextureAtlas>(u"row.png", 16, 20, 0, 0);
    font->DrawText(u"A!", 0, 50, textalign::kLeft, 1, 0);
    const auto shown = Glyphs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Left(), 12);
}

TEST_F(FontTest, RotatedTextRunsAlongTheTurnedBaseline) {
    // A quarter turn: the text runs down the screen from the anchor, each glyph
    // turned with it and half the line height to the right of the anchor.
    font->DrawText(u"AB", 100, 100, textalign::kLeft, 1, 90);
    const auto quads = Glyphs();
    ASSERT_EQ(quads.size(), 2u);
    // The line height is 20, which puts the first corner at x 110. 'A' advances 12 pixels, putting
    // 'B' at y 112.
    EXPECT_NEAR(quads[0].x[0], 110, 1e-3);
    EXPECT_NEAR(quads[0].y[0], 100, 1e-3);
    EXPECT_NEAR(quads[1].x[0], 110, 1e-3);
    EXPECT_NEAR(quads[1].y[0], 112, 1e-3);
    // The glyph's top edge now runs downward, its height leftward.
    EXPECT_NEAR(quads[0].y[1] - quads[0].y[0], 12, 1e-3);
    EXPECT_NEAR(quads[0].x[3] - quads[0].x[0], -20, 1e-3);
}

TEST_F(FontTest, ShippedFontsLoadAndKeepTheirPictures) {
    // Loads the default, clock and score fonts; each must map control code 7 to the '?' glyph.
    SetUpFonts();
    for (const auto& font : {defaultFont, clockFont, scoreFont}) {
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GlyphIndex(7), '?' - 32);
        // The game's texts' punctuation beyond ASCII has glyphs of its own, in the picture.
        for (const char16_t code : u"\u2013\u2014\u2018\u2019\u201C\u201D\u2026") {
            if (code != 0) {
                EXPECT_GT(font->GlyphIndex(code), 94) << static_cast<int>(code);
                EXPECT_LT(font->GlyphIndex(code), font->atlas->FrameCount());
            }
        }
        // U+2028 has no glyph of its own, so it takes the default '?'.
        EXPECT_EQ(font->GlyphIndex(0x2028), '?' - 32);
    }
    const auto first = defaultFont;
    // Three pictures stay in the image library. Setting up again builds new font objects over the
    // same atlas image, so the fonts are remade but their pictures are kept.
    ReleaseTransient();
    EXPECT_EQ(ImageLibrarySize(), 3u);
    SetUpFonts();
    EXPECT_NE(defaultFont, first);
    EXPECT_EQ(defaultFont->atlas->image, first->atlas->image);
    // ResetFonts clears all three shared fonts.
    ResetFonts();
    EXPECT_EQ(defaultFont, nullptr);
    EXPECT_EQ(clockFont, nullptr);
    EXPECT_EQ(scoreFont, nullptr);
}

}  // namespace
