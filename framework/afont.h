#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/atextureatlas.h"
#include "framework/textalign.h"

// A bitmap font: a picture of equally sized glyph cells, left to right and
// row by row from `minChar`, each glyph with its own advance width. It
// measures text and draws it aligned, scaled and rotated. Each 16-bit code
// of a text is one glyph.
//
// Beyond the range minChar..maxChar a description may list single glyphs
// (punctuation far up in UTF-16, such as the ellipsis), each in an element
// <glyph code="8230" width="E6"/> after "data": the decimal code and its
// width in the two hex digits of "data". They take the cells after maxChar's,
// in the order listed.
class AFont {
  public:
    virtual ~AFont() = default;

    // Reads the XML description and loads the glyph picture from
    // `imageFolder` + its "src". A description that cannot be read, lacks a
    // part, or has ranges that do not fit its data raises a one-line
    // platform::RuntimeError naming the file.
    AFont& Load(const std::u16string& xmlPath, const std::u16string& imageFolder);
    // Load with the description's text already read; `xmlPath` names it in errors.
    AFont& LoadDescription(std::string_view xml, const std::u16string& xmlPath,
                           const std::u16string& imageFolder);

    // The glyph of `defaultChar` for codes outside minChar..maxChar and
    // not among the single glyphs.
    virtual int GlyphIndex(int charCode) const;
    // Unscaled sum of the advance widths.
    virtual float TextWidth(const std::u16string& text) const;
    virtual int GetHeight() const { return height; }
    // The left `widths[index]` pixels of the cell, top-left corner at whole
    // pixels, turned about that corner. An index outside the font or its
    // picture draws nothing.
    virtual void DrawGlyph(int index, float x, float y, float rotation);
    virtual void DrawGlyphCentered(int index, float x, float y);
    // `align` < 0: the text ends at x; 0: centred on x; > 0: starts at x. The
    // text is centred vertically on y. The anchor stays put on screen while
    // the glyphs grow by `scale`.
    virtual void DrawText(const std::u16string& text, float x, float y, int align, float scale,
                          float rotation);

    // The range's glyphs, then the single glyphs.
    std::vector<std::int32_t> widths;
    // The codes of the single glyphs, ascending, and their glyph indexes.
    std::vector<std::pair<std::int32_t, std::int32_t>> singleGlyphs;
    std::int32_t minChar = 0;
    std::int32_t maxChar = 0;
    std::int32_t defaultChar = 0;
    std::int32_t height = 0;
    std::shared_ptr<ATextureAtlas> atlas;

  private:
    bool HasGlyph(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < widths.size();
    }
    // A glyph beyond the cells of the picture has nothing to show.
    bool CanDraw(int index) const {
        return atlas && HasGlyph(index) && index < atlas->FrameCount();
    }
};

// The process-wide fonts: labels, hints and speech use `defaultFont`; the
// game's clock and score read-outs the other two. Null until SetUpFonts, and
// again once the device they were loaded on ends.
inline std::shared_ptr<AFont> defaultFont;
inline std::shared_ptr<AFont> clockFont;
inline std::shared_ptr<AFont> scoreFont;

// Loads the three fonts afresh and keeps their pictures across scene switches.
void SetUpFonts();
// `font` becomes the default font, until the device ends or another is set.
void SetDefaultFont(std::shared_ptr<AFont> font);
// Drops the three fonts: what the device's end does.
void ResetFonts();
