#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A decoded picture on its way into a texture page. `rgba` holds 4 bytes a
// pixel, row by row from the top; a picture made for its size only (a test's)
// leaves it empty.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no pixel with alpha below 255
    std::vector<std::uint8_t> rgba;
};

// What kind of picture a file that starts with `bytes` is when it is one
// the decoders do not read ("a GIF", "an SVG", ...); empty for PNG and JPEG
// and for what cannot be told.
std::string UndecodedPictureKind(std::string_view bytes);

// Whether every pixel of RGBA bytes has alpha 255.
bool AllOpaque(std::span<const std::uint8_t> rgba);

// The picture's pixels with `border` copies of its edge pixels around them,
// as a texture page holds them.
std::vector<std::uint8_t> WithBorder(const Picture& picture, int border);

}  // namespace platform
