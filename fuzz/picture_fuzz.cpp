// A picture file as the game's texture loader reads it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/decoders/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    const auto pixels =
        platform::DecodePicture({reinterpret_cast<const char*>(data), size}, reason);
    if (pixels &&
        pixels->rgba.size() != static_cast<std::size_t>(pixels->width) * pixels->height * 4) {
        __builtin_trap();
    }
    // A picture that is refused always says why.
    if (!pixels && reason.empty()) {
        __builtin_trap();
    }
    return 0;
}
