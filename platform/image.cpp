/*
 * Frames are at least 1, and a frame's width is the texture width divided by the frame count with
 * the remainder dropped (100 wide in 3 frames gives 33). Each frame's cover is measured once,
 * here.
 */
#include "platform/image.h"

#include <algorithm>
#include <utility>

namespace platform {

Image::Image(std::unique_ptr<Texture> texture, int frames, int flags)
    : texture_(std::move(texture)),
      frames_(std::max(frames, 1)),
      width_(texture_ ? texture_->Width() / frames_ : 0),
      height_(texture_ ? texture_->Height() : 0) {
    if (flags & kMidHandle) {
        handleX_ = static_cast<float>(width_) / 2;
        handleY_ = static_cast<float>(height_) / 2;
    }
    for (int frame = 0; texture_ && frame < frames_; ++frame) {
        covers_.push_back(texture_->Measure({frame * width_, 0, width_, height_}));
    }
}

}  // namespace platform
