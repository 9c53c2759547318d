/*
 * Reserves room in a shelf packer with the border added on every side, returning and freeing only
 * the picture's inner rectangle.
 */
#include "platform/texturepage.h"

namespace platform {

TexturePage::TexturePage(int width, int height, int border)
    : width_(width), height_(height), border_(border), packer_(width, height) {}

std::optional<PixelRect> TexturePage::Reserve(int width, int height) {
    const auto outer = packer_.Allocate(width + 2 * border_, height + 2 * border_);
    if (!outer) {
        return std::nullopt;
    }
    // With border 2, a 10×10 picture takes 14×14 at outer (0,0) and sits at (2,2,10,10).
    return PixelRect{outer->x + border_, outer->y + border_, width, height};
}

void TexturePage::Free(const PixelRect& picture) {
    packer_.Release({picture.x - border_, picture.y - border_, picture.width + 2 * border_,
                     picture.height + 2 * border_});
}

}  // namespace platform
