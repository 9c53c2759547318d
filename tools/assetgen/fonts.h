#pragma once

#include <string>
#include <vector>

#include "glyphs.h"
#include "image.h"

namespace assetgen {

// A bitmap font as the game reads it: glyph cells left to right, row by row, from code 32, and
// per-character advance widths stored as a fraction (two hex digits) of the cell width.
struct BitmapFont {
    static constexpr int kMinChar = 32;
    static constexpr int kMaxChar = 126;
    static constexpr int kDefaultChar = '?';
    static constexpr int kColumns = 16;

    std::string name;  // file name without extension
    Image atlas;
    int cellWidth = 0;
    int cellHeight = 0;
    std::string hexWidths;
    std::vector<int> widths;  // decoded exactly as the game decodes hexWidths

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
