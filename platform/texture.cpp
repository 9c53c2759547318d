#include "platform/texture.h"

#include <utility>

namespace platform {

Texture::Texture(std::shared_ptr<TexturePage> page, const PixelRect& place, Coverage coverage)
    : page_(std::move(page)), place_(place), coverage_(std::move(coverage)) {}

Texture::~Texture() {
    page_->Free(place_);
}

}  // namespace platform
