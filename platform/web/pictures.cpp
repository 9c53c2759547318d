// The browser decodes the data's pictures while the page loads them
// (pictures.js); the program takes their pixels from it instead of decoding
// the bytes again with a C decoder.

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/decoders/pictures.h"

namespace platform {

std::optional<Pixels> DecodeAsset(const std::string& path, std::string_view, std::string& reason) {
    int width = 0;
    int height = 0;
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> rgba(
        reinterpret_cast<std::uint8_t*>(
            emscripten_get_preloaded_image_data(path.c_str(), &width, &height)),
        &std::free);
    if (!rgba) {
        reason = "the browser cannot decode it";
        return std::nullopt;
    }
    // Held to the desktop decoders' size rule, though only after decoding:
    // the browser gives no size first.
    if (!PictureSizeAllowed(static_cast<unsigned>(width), static_cast<unsigned>(height), reason)) {
        return std::nullopt;
    }
    return Pixels{width, height,
                  std::vector<std::uint8_t>(
                      rgba.get(), rgba.get() + static_cast<std::size_t>(width) * height * 4)};
}

}  // namespace platform
