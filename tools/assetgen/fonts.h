#pragma once

#include <string>
#include <vector>

#include "glyphs.h"
#include "image.h"

namespace assetgen {

// A bitmap font as the game reads it: glyph cells left to right, row by row, from code 32, and
// per-character advance widths stored as a fraction (two hex digits) of the cell width. After
// the range's cells come those of the single glyphs, each listed in the description with its
// code.
struct BitmapFont {
    static constexpr int kMinChar = 32;
    static constexpr int kMaxChar = 126;
    static constexpr int kDefaultChar = '?';
    static constexpr int kColumns = 16;
    // What the game's texts use beyond ASCII, in the order of their cells: the dashes (en, em),
    // the curly quotes (single, double), the bullet and the ellipsis.
    static constexpr char32_t kSingleChars[] = {0x2013, 0x2014, 0x2018, 0x2019,
                                                0x201C, 0x201D, 0x2022, 0x2026};
    // Every character of the font, in the order of the cells.
    static std::vector<char32_t> Characters();

    std::string name;  // file name without extension
    Image atlas;
    int cellWidth = 0;
    int cellHeight = 0;
    std::string hexWidths;                     // the range's, as "data" holds them
    std::vector<std::string> singleHexWidths;  // the single glyphs', two hex digits each
    std::vector<int> widths;  // every cell's, decoded exactly as the game decodes them

    std::string Xml() const;
    int GlyphIndex(char c) const;
    int TextWidth(const std::string& text) const;
    // Draws text with the cells' top at y, as the game would with a tint.
    void Draw(Image& img, const std::string& text, int x, int y, const Color& tint) const;
};

struct FontStyle {
    Typeface face = Typeface::Sans;
    int pixelSize = 16;
    double narrowing = 1.0;
    int outline = 0;  // width of a dark rim baked around each glyph
};

BitmapFont MakeBitmapFont(const std::string& name, const FontStyle& style);

// The default font (labels, speech, menu panel), the clock font and the score font.
BitmapFont MakeDefaultFont();
BitmapFont MakeClockFont();
BitmapFont MakeScoreFont();

}  // namespace assetgen
