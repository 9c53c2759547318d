#pragma once

#include <optional>

#include "platform/shelfpacker.h"

namespace platform {

// One texture of the backend that holds one or more pictures side by side, so
// that drawing from any of them needs no change of texture. Each picture sits
// in its own rectangle, surrounded by a border of copies of its edge pixels:
// a scaled canvas samples a little beyond a picture's edge and must find the
// picture's own colours there, not a neighbour's.
class TexturePage {
  public:
    TexturePage(int width, int height, int border);
    virtual ~TexturePage() = default;
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Border() const { return border_; }

    // Room for a picture of that size; the rectangle returned is the
    // picture's own, its border lies around it. Nothing when the page is full.
    std::optional<PixelRect> Reserve(int width, int height);
    void Free(const PixelRect& picture);

  private:
    int width_;
    int height_;
    int border_;
    ShelfPacker packer_;
};

}  // namespace platform
