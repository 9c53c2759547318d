/*
 * Wraps FreeType to turn characters of a DejaVu face into white coverage images with their
 * placement metrics, and to measure and draw plain text. The constructor opens the library and the
 * face, sets the pixel size and a horizontal squeeze; the destructor releases both. Render is the
 * one place glyphs are loaded. TextWidth, Draw and DrawCentered re-render each character they
 * meet.
 */
#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace assetgen {

// Holds the FreeType handles here, so glyphs.h needs no FreeType types.
struct GlyphRasterizer::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

std::string TypefacePath(Typeface face) {
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    switch (face) {
        case Typeface::Sans: return dir + "DejaVuSans.ttf";
        case Typeface::SansBold: return dir + "DejaVuSans-Bold.ttf";
        case Typeface::SerifBold: return dir + "DejaVuSerif-Bold.ttf";
    }
    // Reached only if face holds a value outside the three enumerators; falls back to the regular
    // face.
    return dir + "DejaVuSans.ttf";
}

GlyphRasterizer::GlyphRasterizer(Typeface typeface, int pixelSize, double narrowing)
    : face_(std::make_unique<Face>()) {
    std::string path = TypefacePath(typeface);
    // The || short-circuits, so no face is opened when the library fails to start.
    if (FT_Init_FreeType(&face_->library) != 0 ||
        FT_New_Face(face_->library, path.c_str(), 0, &face_->face) != 0) {
        throw std::runtime_error("cannot open the font " + path);
    }
    FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize));
    // FreeType matrices are 16.16 fixed point. Narrowing 0.84 becomes about 55050 in xx, squeezing
    // glyphs horizontally, while yy stays at 1.0 (0x10000).
    FT_Matrix matrix{static_cast<FT_Fixed>(narrowing * 65536.0), 0, 0, 0x10000};
    FT_Set_Transform(face_->face, &matrix, nullptr);
}

GlyphRasterizer::~GlyphRasterizer() {
    FT_Done_Face(face_->face);
    FT_Done_FreeType(face_->library);
}

Glyph GlyphRasterizer::Render(char32_t code) const {
    if (FT_Load_Char(face_->face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        throw std::runtime_error("cannot render a glyph");
    }
    FT_GlyphSlot slot = face_->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.coverage = Image(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    for (unsigned y = 0; y < bm.rows; ++y) {
        for (unsigned x = 0; x < bm.width; ++x) {
            // Indexing by pitch rather than width skips any padding at the end of each bitmap row.
            double a = bm.buffer[y * bm.pitch + x] / 255.0;
            g.coverage.Set(static_cast<int>(x), static_cast<int>(y), {1, 1, 1, a});
        }
    }
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Advance is in 26.6 fixed point, and adding 32 before the shift rounds to the nearest pixel.
    // For example, 650 gives (650 + 32) >> 6 = 10, and 680 gives 11.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    return g;
}

int GlyphRasterizer::Ascender() const {
    // Size metrics are 26.6 fixed point; adding 63 rounds up, so the whole ascender fits.
    return static_cast<int>((face_->face->size->metrics.ascender + 63) >> 6);
}

int GlyphRasterizer::Descender() const {
    // FreeType gives the descender as a negative value, so it is negated before rounding up the
    // same way.
    return static_cast<int>((-face_->face->size->metrics.descender + 63) >> 6);
}

int GlyphRasterizer::TextWidth(const std::string& text) const {
    int width = 0;
    for (char c : text) {
        width += Render(static_cast<unsigned char>(c)).advance;
    }
    return width;
}

void GlyphRasterizer::Draw(Image& img, const std::string& text, double x, double y,
                           const Color& color) const {
    int pen = static_cast<int>(x);
    for (char c : text) {
        Glyph g = Render(static_cast<unsigned char>(c));
        img.DrawTinted(g.coverage, pen + g.left, static_cast<int>(y) - g.top, color);
        pen += g.advance;
    }
}

void GlyphRasterizer::DrawCentered(Image& img, const std::string& text, double cx, double y,
                                   const Color& color) const {
    // Starts the pen half the text's advance width left of cx; Draw then truncates that position
    // to an integer.
    Draw(img, text, cx - TextWidth(text) / 2.0, y, color);
}

}  // namespace assetgen
