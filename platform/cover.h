#pragma once

#include <cstdint>
#include <vector>

#include "platform/shelfpacker.h"

namespace platform {

struct Picture;

// The cover of a rectangle of a picture, what it shows and what it hides: the smallest rectangle
// holding every texel that is not wholly transparent (empty when none is),
// and whether every texel in that rectangle is wholly opaque. Drawing only
// `shown` gives the same pixels as drawing the whole rectangle, and when
// `opaque` it may replace what is under it without blending.
struct Cover {
    PixelRect shown;
    bool opaque = false;
};

// The cover of each texel of a picture, whether it shows at all and whether
// it hides what is under it, one bit each, measured once when the picture is loaded, so that any
// rectangle of it can be measured without its pixels.
class CoverMask {
  public:
    // A picture whose pixels are not known (made for its size only): every
    // texel shows, and all are opaque or none.
    CoverMask(int width, int height, bool opaque);
    explicit CoverMask(const Picture& picture);

    // `area` is clipped to the picture first.
    Cover Measure(const PixelRect& area) const;

  private:
    const std::uint64_t* Row(const std::vector<std::uint64_t>& bits, int y) const {
        return bits.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    }

    int width_;
    int height_;
    bool knownPixels_;
    bool allOpaque_;
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint64_t> shows_;  // alpha above 0
    std::vector<std::uint64_t> hides_;  // alpha 255
};

}  // namespace platform
