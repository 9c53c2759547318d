/*
 * Builds the game's bitmap fonts. Each character is rasterised with GlyphRasterizer, and the cell
 * is widened to hold its ink and outline rim. Every glyph is then baked into a grid atlas. Widths
 * are stored as one-byte fractions of the cell width, chosen so the game's decoding gives back the
 * wanted width. The decoded values are kept in widths, so TextWidth and Draw measure and place
 * text the way the game will. Xml writes the description that accompanies the atlas PNG.
 */
#include "fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "paint.h"

namespace assetgen {

namespace {

// Number of cells in the contiguous range, 95 for codes 32..126. Cell indices from here on belong
// to the single glyphs.
constexpr int kRangeCount = BitmapFont::kMaxChar - BitmapFont::kMinChar + 1;

// The game turns a byte v into trunc(v / 255 * cellWidth); pick the smallest byte giving width.
int EncodeWidth(int width, int cellWidth) {
    // Scans upward, so the smallest matching byte wins. For example, with width 10 and cellWidth
    // 20, v = 127 decodes to 9 and v = 128 decodes to trunc(10.04) = 10, so 128 is returned.
    for (int v = 0; v < 256; ++v) {
        if (static_cast<int>(v / 255.0 * cellWidth) == width) {
            return v;
        }
    }
    // Falls back to 255, which decodes to the full cell width, when no byte decodes to width
    // exactly.
    return 255;
}

// Uses the same expression as the test in EncodeWidth, so a stored byte always decodes back to the
// value that test matched.
int DecodeWidth(int v, int cellWidth) {
    return static_cast<int>(v / 255.0 * cellWidth);
}

struct PlacedGlyph {
    Glyph glyph;
    int shift = 0;    // moves ink (and its rim) that would start left of the cell into it
    int advance = 0;  // advance widened to cover the ink, so the game never cuts it
};

}  // namespace

// This order fixes the cell order: the range first, then kSingleChars. MakeBitmapFont lays out
// cells and splits widths by it, and Xml lists the single glyphs in the same order.
std::vector<char32_t> BitmapFont::Characters() {
    std::vector<char32_t> characters;
    for (int code = kMinChar; code <= kMaxChar; ++code) {
        characters.push_back(static_cast<char32_t>(code));
    }
    characters.insert(characters.end(), std::begin(kSingleChars), std::end(kSingleChars));
    return characters;
}

// The head fixes the cell size and the range. The range's widths go into <data> as one run of hex
// pairs in cell order. Each single glyph gets its own <glyph> element, pairing its code with its
// width.
std::string BitmapFont::Xml() const {
    char head[256];
    std::snprintf(head, sizeof head,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<font width=\"%d\" height=\"%d\" minChar=\"%d\" maxChar=\"%d\" "
                  "defaultChar=\"%d\" src=\"%s.png\">\n",
                  cellWidth, cellHeight, kMinChar, kMaxChar, kDefaultChar, name.c_str());
    std::string xml = std::string(head) + "  <data>" + hexWidths + "</data>\n";
    for (std::size_t i = 0; i < std::size(kSingleChars); ++i) {
        char glyph[64];
        std::snprintf(glyph, sizeof glyph, "  <glyph code=\"%u\" width=\"%s\"/>\n",
                      static_cast<unsigned>(kSingleChars[i]), singleHexWidths[i].c_str());
        xml += glyph;
    }
    return xml + "</font>\n";
}

// Reads c as unsigned, so bytes 128..255 and control codes fall back to the '?' cell. Otherwise '
// ' maps to 0 and 'A' to 33. The single glyphs are never reached from a char.
int BitmapFont::GlyphIndex(char c) const {
    int code = static_cast<unsigned char>(c);
    return (code >= kMinChar && code <= kMaxChar) ? code - kMinChar : kDefaultChar - kMinChar;
}

int BitmapFont::TextWidth(const std::string& text) const {
    int total = 0;
    for (char c : text) {
        // Sums the decoded widths, so the total matches the game's advances rather than
        // FreeType's.
        total += widths[GlyphIndex(c)];
    }
    return total;
}

void BitmapFont::Draw(Image& img, const std::string& text, int x, int y, const Color& tint) const {
    int pen = x;
    for (char c : text) {
        int i = GlyphIndex(c);
        // Cell i sits at column i % 16 and row i / 16, so 'A' (index 33) is at column 1, row 2.
        // Only the first widths[i] pixels are cropped, because the game draws only that much of a
        // cell.
        Image cell = atlas.Crop((i % kColumns) * cellWidth, (i / kColumns) * cellHeight, widths[i],
                                cellHeight);
        img.DrawTinted(cell, pen, y, tint);
        pen += widths[i];
    }
}

BitmapFont MakeBitmapFont(const std::string& name, const FontStyle& style) {
    // First pass: render every character and work out its shift and widened advance. The widest
    // advance becomes the shared cell width, and it must be known before any cell can be placed.
    GlyphRasterizer raster(style.face, style.pixelSize, style.narrowing);
    const std::vector<char32_t> characters = BitmapFont::Characters();
    std::vector<PlacedGlyph> placed;
    int cellWidth = 1;
    for (const char32_t code : characters) {
        PlacedGlyph p{raster.Render(code), 0, 0};
        // The game draws only the first advance-width pixels of a cell, so the rim has to fit
        // in the glyph's own side bearings or widen it.
        p.shift = std::max(0, style.outline - p.glyph.left);
        // Right edge of the ink including the rim. For example, a 10-pixel bitmap at left 1 with
        // outline 2 gets shift 1 and ends at 1 + 1 + 10 + 2 = 14, so an advance of 12 is widened
        // to 14.
        int inkRight = p.shift + p.glyph.left + p.glyph.coverage.Width() + style.outline;
        p.advance = std::max(p.glyph.advance, inkRight);
        cellWidth = std::max(cellWidth, p.advance);
        placed.push_back(std::move(p));
    }

    BitmapFont font;
    font.name = name;
    font.cellWidth = cellWidth;
    // Cell height covers the ascender and descender plus room for the rim above and below.
    font.cellHeight = raster.Ascender() + raster.Descender() + 2 * style.outline;
    const int cells = static_cast<int>(characters.size());
    // Rows round up so a partial last row still gets space: 103 cells (95 + 8) need 7 rows of 16.
    int rows = (cells + BitmapFont::kColumns - 1) / BitmapFont::kColumns;
    font.atlas = Image(cellWidth * BitmapFont::kColumns, font.cellHeight * rows);
    // The baseline sits outline pixels below the ascender line, so the rim above the tallest glyph
    // stays inside the cell.
    int baseline = raster.Ascender() + style.outline;
    for (int i = 0; i < cells; ++i) {
        const PlacedGlyph& p = placed[i];
        // Each glyph is drawn into its own cell-sized image, so Outline works on that glyph alone
        // before the cell is copied into the atlas.
        Image cell(cellWidth, font.cellHeight);
        cell.Draw(p.glyph.coverage, p.shift + p.glyph.left, baseline - p.glyph.top);
        if (style.outline > 0) {
            Outline(cell, Hex(0x101018), style.outline);
        }
        font.atlas.Draw(cell, (i % BitmapFont::kColumns) * cellWidth,
                        (i / BitmapFont::kColumns) * font.cellHeight);
        // The stored byte, not p.advance, decides the width. widths keeps the decoded value, which
        // is what the game will use even where the fraction cannot represent p.advance exactly.
        int v = EncodeWidth(p.advance, cellWidth);
        char hex[3];
        // v is always in 0..255, so the two digits plus the terminator always fit in hex.
        std::snprintf(hex, sizeof hex, "%02X", v);
        if (i < kRangeCount) {
            font.hexWidths += hex;
        } else {
            font.singleHexWidths.emplace_back(hex);
        }
        font.widths.push_back(DecodeWidth(v, cellWidth));
    }
    return font;
}

// Narrowed so that the longest instruction line fits the menu panel with room to spare.
BitmapFont MakeDefaultFont() {
    return MakeBitmapFont("twcen", {Typeface::Sans, 18, 0.84, 0});
}

BitmapFont MakeClockFont() {
    return MakeBitmapFont("clockfont", {Typeface::SansBold, 24, 1.0, 2});
}

BitmapFont MakeScoreFont() {
    return MakeBitmapFont("scorefont", {Typeface::SansBold, 30, 0.9, 2});
}

}  // namespace assetgen
