/*
 * Names picture kinds the decoders do not read from a file's first bytes, checks RGBA pixels for
 * full alpha, and pads a picture with copies of its edge pixels.
 */
#include "platform/picture.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::string UndecodedPictureKind(std::string_view bytes) {
    using namespace std::string_view_literals;  // some signatures hold zero bytes
    const struct {
        std::string_view magic;
        const char* kind;
    } kinds[] = {{"GIF8", "a GIF"},  {"BM", "a BMP"},          {"RIFF", "a WebP"},
                 {"II*", "a TIFF"},  {"MM\0*"sv, "a TIFF"},    {"<?xml", "an SVG"},
                 {"<svg", "an SVG"}, {"\0\0\1\0"sv, "an ICO"}, {"qoif", "a QOI"}};
    // Signatures are tried in order; input shorter than a signature cannot match it.
    for (const auto& kind : kinds) {
        if (bytes.starts_with(kind.magic)) {
            return kind.kind;
        }
    }
    return "";
}

bool AllOpaque(std::span<const std::uint8_t> rgba) {
    // Index 3 is the first pixel's alpha byte; an empty span counts as opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> WithBorder(const Picture& picture, int border) {
    const int width = picture.width + 2 * border;
    const int height = picture.height + 2 * border;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Clamping sends each border pixel to the nearest edge pixel: with border 2, rows 0 and 1
        // both copy row 0.
        const int sourceY = std::clamp(y - border, 0, picture.height - 1);
        for (int x = 0; x < width; ++x) {
            const int sourceX = std::clamp(x - border, 0, picture.width - 1);
            std::memcpy(
                &out[(static_cast<std::size_t>(y) * width + x) * 4],
                &picture.rgba[(static_cast<std::size_t>(sourceY) * picture.width + sourceX) * 4],
                4);
        }
    }
    return out;
}

}  // namespace platform
