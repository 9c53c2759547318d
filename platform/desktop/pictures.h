#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::desktop {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row by row from the top, 4 bytes a pixel
};

// Decodes a PNG or JPEG file's bytes to RGBA; nothing when they are not a
// picture. Fully transparent pixels take the colour of an opaque neighbour so
// that filtering at a sprite's edge does not pull in a dark fringe.
std::optional<Pixels> DecodePicture(std::string_view bytes);

}  // namespace platform::desktop
