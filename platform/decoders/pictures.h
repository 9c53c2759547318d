#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row by row from the top, 4 bytes a pixel
};

// Pictures may be at most this many pixels on a side: the size every renderer
// the game runs on takes as one texture, and far beyond any picture it ships.
constexpr int kMaxPictureSide = 4096;

// Whether a picture of this size may be drawn: not empty and no side longer
// than kMaxPictureSide; if not, `reason` says which.
bool PictureSizeAllowed(unsigned width, unsigned height, std::string& reason);

// Decodes a PNG or JPEG file's bytes (told apart by their signature) to RGBA;
// nothing when they are anything else, broken, or declare a picture larger
// than kMaxPictureSide, and then `reason` says which in a few words. Fully transparent pixels take
// the colour of an opaque neighbour so that filtering at a sprite's edge does not pull in a dark
// fringe. The desktop's programs only: the browser's build has no C decoder.
std::optional<Pixels> DecodePicture(std::string_view bytes, std::string& reason);

// The pixels of the picture asset file at `path`, whose bytes are `bytes`, or
// nothing with `reason` saying why. Chosen when building: DecodePicture on
// the bytes in the desktop's programs; in the browser, the pixels the browser
// decoded from that file while the page loaded.
std::optional<Pixels> DecodeAsset(const std::string& path, std::string_view bytes,
                                  std::string& reason);

// The picture made smaller, each pixel the average of those it covers, so
// that neither side is longer than `largestSide`; unchanged when it fits.
Pixels ShrinkToFit(Pixels picture, int largestSide);

}  // namespace platform
