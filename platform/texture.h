#pragma once

#include <memory>

#include "platform/cover.h"
#include "platform/shelfpacker.h"
#include "platform/texturepage.h"

namespace platform {

// A loaded picture's place in a texture page. Gives the place back when it
// goes; the page goes with its last picture.
class Texture {
  public:
    Texture(std::shared_ptr<TexturePage> page, const PixelRect& place, CoverMask mask);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return place_.width; }
    int Height() const { return place_.height; }
    // What of a rectangle of the picture (in its own pixels) shows.
    Cover Measure(const PixelRect& area) const { return mask_.Measure(area); }
    const TexturePage& Page() const { return *page_; }
    // The picture's rectangle in the page.
    const PixelRect& Place() const { return place_; }

  private:
    std::shared_ptr<TexturePage> page_;
    PixelRect place_;
    CoverMask mask_;
};

}  // namespace platform
