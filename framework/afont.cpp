/*
 * Loads a bitmap font from an XML description. The description gives a contiguous range from
 * minChar to maxChar, whose widths are hex pairs in "data", plus single "glyph" elements outside
 * that range. All widths share one array, and singleGlyphs maps the codes of single glyphs to
 * their indices. GlyphIndex turns a character into an index, falling back to defaultChar, and the
 * drawing functions use the atlas cell of the same index. Load reads the file and hands the text
 * to LoadDescription, which checks everything before changing the font. The default, clock and
 * score fonts are released by ResetFonts when the device ends.
 */
#include "framework/afont.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

#include "framework/aimagelibrary.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"
#include "platform/xml.h"

namespace {

constexpr float kMinimumScale = 0.0001f;
constexpr double kDegreesToRadians = 0.017453292;

// Upper-case hexadecimal of even length up to 8; each digit k counts as k - 48
// below '9' + 1 and k - 55 otherwise, with no further check.
std::int64_t HexValue(std::u16string_view hex) {
    // An empty string passes the test and gives 0. Example: "7F" gives 7 * 16 + 15 = 127.
    if (hex.size() % 2 != 0 || hex.size() > 8) {
        throw platform::RuntimeError("Hex String must be of length 2, 4 or 8");
    }
    std::int64_t value = 0;
    for (const char16_t k : hex) {
        value = value * 16 + (k < 58 ? k - 48 : k - 55);
    }
    return value;
}

// Truncated toward zero. Glyph widths come from the font file, so a pen can
// run far beyond any screen; such positions are held within an int.
int WholePixel(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The clamp is done in double before the cast, because converting an out-of-range float to int
    // is undefined. Example: 3e10 becomes INT_MAX.
    return static_cast<int>(std::clamp<double>(std::trunc(value), INT_MIN, INT_MAX));
}

class FontError {
  public:
    explicit FontError(const std::u16string& path) : path_(platform::Printable(path)) {}

    [[noreturn]] void Raise(const std::string& problem) const {
        throw platform::RuntimeError("Font \"" + path_ + "\": " + problem);
    }

  private:
    std::string path_;
};

std::string_view Required(const platform::XmlElement& root, const char* name,
                          const FontError& error) {
    if (!root.HasAttribute(name)) {
        error.Raise(std::string("no \"") + name + "\" attribute");
    }
    return root.Attribute(name);
}

}  // namespace

AFont& AFont::Load(const std::u16string& xmlPath, const std::u16string& imageFolder) {
    std::string reason;
    // The read is capped at kMaxTextFileBytes, and on failure reason explains why.
    const auto bytes = platform::ReadFile(platform::AssetPath(platform::Utf16ToUtf8(xmlPath)),
                                          reason, platform::kMaxTextFileBytes);
    if (!bytes) {
        FontError(xmlPath).Raise("cannot be read (" + reason + ")");
    }
    // The text is decoded to UTF-16 and then encoded back as UTF-8 for the XML parser.
    return LoadDescription(platform::Utf16ToUtf8(platform::DecodeText(*bytes)), xmlPath,
                           imageFolder);
}

AFont& AFont::LoadDescription(std::string_view xml, const std::u16string& xmlPath,
                              const std::u16string& imageFolder) {
    const FontError error(xmlPath);
    std::string reason;
    const auto document = platform::XmlDocument::Parse(xml, reason);
    if (!document) {
        error.Raise("not a font description (" + reason + ")");
    }
    const platform::XmlElement& root = document->Root();

    const std::int32_t cellWidth = platform::LeadingInt(Required(root, "width", error));
    const std::int32_t cellHeight = platform::LeadingInt(Required(root, "height", error));
    const std::int32_t first = platform::LeadingInt(Required(root, "minChar", error));
    const std::int32_t last = platform::LeadingInt(Required(root, "maxChar", error));
    const std::int32_t fallback = platform::LeadingInt(Required(root, "defaultChar", error));
    const std::u16string source = platform::Utf8ToUtf16(Required(root, "src", error));
    if (cellWidth <= 0 || cellHeight <= 0) {
        error.Raise("glyph cells of " + std::to_string(cellWidth) + " x " +
                    std::to_string(cellHeight) + " pixels");
    }
    if (last < first) {
        error.Raise("maxChar " + std::to_string(last) + " is below minChar " +
                    std::to_string(first));
    }
    if (fallback < first || fallback > last) {
        error.Raise("defaultChar " + std::to_string(fallback) + " is outside " +
                    std::to_string(first) + ".." + std::to_string(last));
    }
    const platform::XmlElement* data = root.Child("data");
    if (!data) {
        error.Raise("no \"data\" element");
    }
    const std::u16string text = platform::Utf8ToUtf16(data->Text());
    const std::u16string_view digits = platform::TrimBlanks(text);
    // Counted in 64 bits: the range may span nearly all 32-bit values.
    const std::int64_t count = std::int64_t{last} - first + 1;
    if (static_cast<std::int64_t>(digits.size()) != 2 * count) {
        error.Raise("\"data\" holds " + std::to_string(digits.size()) + " digits for " +
                    std::to_string(count) + " characters");
    }

    // Read completely before anything changes, so a failed load leaves the font as it was.
    const auto width = [&error, cellWidth](std::u16string_view pair) {
        std::int64_t value = 0;
        try {
            value = HexValue(platform::TrimBlanks(pair));
        } catch (const platform::RuntimeError& hex) {
            error.Raise(hex.what());
        }
        // Digits outside 0-9 and A-F are not checked, so the width may be
        // anything; keep it within an int.
        const double pixels = std::trunc(static_cast<double>(value) / 255.0 * cellWidth);
        return static_cast<std::int32_t>(std::clamp<double>(pixels, INT_MIN, INT_MAX));
    };
    std::vector<std::int32_t> newWidths(static_cast<std::size_t>(count), 0);
    for (std::size_t i = 0; i < newWidths.size(); ++i) {
        // Each pair is trimmed again, so a blank inside "data" leaves a pair of odd length, which
        // HexValue rejects.
        newWidths[i] = width(digits.substr(2 * i, 2));
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> singles;
    for (const platform::XmlElement* glyph : root.Children("glyph")) {
        const std::int32_t code = platform::LeadingInt(Required(*glyph, "code", error));
        // Codes must fit in one UTF-16 unit, since text is read one char16_t at a time.
        if (code < 0 || code > 0xFFFF) {
            error.Raise("glyph code " + std::to_string(code) + " is no 16-bit character code");
        }
        const bool known = std::any_of(singles.begin(), singles.end(),
                                       [code](const auto& single) { return single.first == code; });
        // A code repeated among the single glyphs, or one inside the range, is rejected.
        if (known || (code >= first && code <= last)) {
            error.Raise("glyph code " + std::to_string(code) + " has a glyph already");
        }
        const std::u16string pair = platform::Utf8ToUtf16(Required(*glyph, "width", error));
        // A single glyph's index is its position after the range's widths, in document order.
        singles.emplace_back(code, static_cast<std::int32_t>(newWidths.size()));
        newWidths.push_back(width(pair));
    }
    // Sorting by code lets GlyphIndex use lower_bound. Codes are unique, so the stored indices do
    // not affect the order.
    std::sort(singles.begin(), singles.end());
    widths = std::move(newWidths);
    singleGlyphs = std::move(singles);
    minChar = first;
    maxChar = last;
    defaultChar = fallback;
    height = cellHeight;
    atlas = std::make_shared<ATextureAtlas>(imageFolder + source, cellWidth, cellHeight, 0, 0);
    return *this;
}

int AFont::GlyphIndex(int charCode) const {
    if (charCode >= minChar && charCode <= maxChar) {
        return charCode - minChar;
    }
    const auto single =
        std::lower_bound(singleGlyphs.begin(), singleGlyphs.end(), std::pair(charCode, INT32_MIN));
    if (single != singleGlyphs.end() && single->first == charCode) {
        return single->second;
    }
    // defaultChar was checked to lie within the range, so this index is inside the range's widths.
    return defaultChar - minChar;
}

float AFont::TextWidth(const std::u16string& text) const {
    float width = 0;
    for (const char16_t c : text) {
        const int index = GlyphIndex(c);
        if (HasGlyph(index)) {
            width += static_cast<float>(widths[index]);
        }
    }
    return width;
}

void AFont::DrawGlyph(int index, float x, float y, float rotation) {
    if (!CanDraw(index)) {
        return;
    }
    atlas->SetFrame(index);
    // Positions are truncated toward zero to whole pixels, and the glyph's own width is passed for
    // its cell.
    atlas->DrawRegion(WholePixel(x), WholePixel(y), 0, 0, widths[index], height, rotation);
}

void AFont::DrawGlyphCentered(int index, float x, float y) {
    if (!CanDraw(index)) {
        return;
    }
    atlas->SetFrame(index);
    atlas->DrawRegion(WholePixel(x - static_cast<float>(widths[index]) * 0.5f),
                      WholePixel(y - static_cast<float>(height / 2)), 0, 0, widths[index], height,
                      0);
}

void AFont::DrawText(const std::u16string& text, float x, float y, int align, float scale,
                     float rotation) {
    // Written so that a NaN scale is also replaced.
    const float s = scale > kMinimumScale ? scale : kMinimumScale;
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    graphics.Scale(s, s);
    // Coordinates are divided by the scale because the graphics scale multiplies them back.
    // Example: x 100 at scale 2 gives 50, which is drawn at 100.
    const float originX = x / s;
    const float originY = y / s;
    float pen = originX;
    // Any negative align right-aligns the text so it ends at x; this test comes before the test
    // for centring, and any other value starts the text at x.
    if (align < 0) {
        pen = originX - TextWidth(text);
    } else if (align == textalign::kCentre) {
        pen = originX - TextWidth(text) * 0.5f;
    }
    const auto advance = [this](int index) {
        return HasGlyph(index) ? static_cast<float>(widths[index]) : 0.0f;
    };
    if (rotation == 0) {
        for (const char16_t c : text) {
            const int index = GlyphIndex(c);
            // Each glyph is centred at the pen plus half its advance, so glyphs abut without
            // overlap.
            DrawGlyphCentered(index, pen + advance(index) * 0.5f, originY);
            pen += advance(index);
        }
    } else {
        const double t = rotation * kDegreesToRadians;
        const float cosine = static_cast<float>(std::cos(t));
        const float sine = static_cast<float>(std::sin(t));
        // v is a fixed offset of half the font height, divided by the scale, across the line. Each
        // glyph's offset along the line and v are then rotated about the origin.
        const float v = -static_cast<float>(GetHeight()) / (s + s);
        for (const char16_t c : text) {
            const int index = GlyphIndex(c);
            const float d = pen - originX;
            DrawGlyph(index, originX + (d * cosine - sine * v), d * sine + cosine * v + originY,
                      -rotation);
            pen += advance(index);
        }
    }
}

namespace {

// The fonts' pictures are the installed device's: the fonts go with it.
void KeepUntilDeviceEnds() {
    // &defaultFont is the key for this registration with the device.
    platform::WhenDeviceEnds(&defaultFont, ResetFonts);
}

}  // namespace

void SetDefaultFont(std::shared_ptr<AFont> font) {
    defaultFont = std::move(font);
    KeepUntilDeviceEnds();
}

void SetUpFonts() {
    const auto load = [](const std::u16string& description, const std::u16string& picture) {
        auto font = std::make_shared<AFont>();
        // An empty image folder means the atlas picture's path is the "src" attribute alone.
        font->Load(description, u"");
        SetPersistent(picture, true);
        return font;
    };
    defaultFont = load(u"twcen.xml", u"twcen.png");
    clockFont = load(u"clockfont.xml", u"clockfont.png");
    scoreFont = load(u"scorefont.xml", u"scorefont.png");
    KeepUntilDeviceEnds();
}

void ResetFonts() {
    defaultFont = nullptr;
    clockFont = nullptr;
    scoreFont = nullptr;
}
