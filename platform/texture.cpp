/*
 * Holds a picture's rectangle in a shared page and frees that rectangle in the page when
 * destroyed.
 */
#include "platform/texture.h"

#include <utility>

namespace platform {

Texture::Texture(std::shared_ptr<TexturePage> page, const PixelRect& place, CoverMask mask)
    : page_(std::move(page)), place_(place), mask_(std::move(mask)) {}

Texture::~Texture() {
    page_->Free(place_);
}

}  // namespace platform
