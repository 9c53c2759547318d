#pragma once

#include <cstdint>
#include <span>
#include <string>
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

// Whether every pixel of RGBA bytes has alpha 255.
bool AllOpaque(std::span<const std::uint8_t> rgba);

// The picture's pixels with `border` copies of its edge pixels around them,
// as a texture page holds them.
std::vector<std::uint8_t> WithBorder(const Picture& picture, int border);

}  // namespace platform
