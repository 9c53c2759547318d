#pragma once

#include <memory>
#include <string>

#include "image.h"

namespace assetgen {

// The DejaVu faces installed by Debian's fonts-dejavu-core.
enum class Typeface { Sans, SansBold, SerifBold };

struct Glyph {
    Image coverage;  // white, with the glyph's coverage as alpha
    int left = 0;    // from the pen to the bitmap's left edge
    int top = 0;     // from the baseline up to the bitmap's top edge
    int advance = 0;
};

// Rasterises glyphs with FreeType at a pixel size, optionally narrowed horizontally.
class GlyphRasterizer {
  public:
    GlyphRasterizer(Typeface face, int pixelSize, double narrowing = 1.0);
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    Glyph Render(char32_t code) const;
    int Ascender() const;
    int Descender() const;  // positive, below the baseline
    int TextWidth(const std::string& text) const;

    // Draws ASCII text with its baseline at y and its pen starting at x.
    void Draw(Image& img, const std::string& text, double x, double y, const Color& color) const;
    void DrawCentered(Image& img, const std::string& text, double cx, double y,
                      const Color& color) const;

  private:
    struct Face;
    std::unique_ptr<Face> face_;
};

std::string TypefacePath(Typeface face);

}  // namespace assetgen
