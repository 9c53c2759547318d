#pragma once

#include <memory>
#include <vector>

#include "platform/texture.h"

namespace platform {

// Image load flag: the drawing handle sits at the picture's centre instead of
// its top-left corner.
constexpr int kMidHandle = 1;

// A loaded picture cut into `frames` equal frames side by side. Its handle,
// fixed by the load flags, is the point of a frame that lands on the position
// a plain draw names; a draw that needs another point names it itself, so
// that everything drawing one shared picture sees the same picture.
class Image {
  public:
    Image(std::unique_ptr<Texture> texture, int frames, int flags);

    // Size of one frame.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Frames() const { return frames_; }

    // What of a rectangle of the picture (frames side by side) shows; nothing
    // once discarded.
    Cover Measure(const PixelRect& area) const {
        return texture_ ? texture_->Measure(area) : Cover{};
    }
    // What of each whole frame shows, measured once at load.
    const Cover& FrameCover(int frame) const { return covers_[frame]; }

    float HandleX() const { return handleX_; }
    float HandleY() const { return handleY_; }

    // Null once discarded; drawing a discarded picture draws nothing.
    const Texture* GetTexture() const { return texture_.get(); }
    void Discard() { texture_.reset(); }

  private:
    std::unique_ptr<Texture> texture_;
    int frames_;
    int width_;
    int height_;
    float handleX_ = 0;
    float handleY_ = 0;
    std::vector<Cover> covers_;
};

}  // namespace platform
