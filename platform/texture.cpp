#include "platform/texture.h"

#include <utility>

namespace platform {

Texture::Texture(std::shared_ptr<TexturePage> page, const PixelRect& place, bool opaque)
    : page_(std::move(page)), place_(place), opaque_(opaque) {}

Texture::~Texture() {
    page_->Free(place_);
}

}  // namespace platform
