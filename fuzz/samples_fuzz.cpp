// A sound file as the game's sound and music loader reads it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/samples.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    const auto samples =
        platform::DecodeSamples({reinterpret_cast<const char*>(data), size}, reason);
    if (samples && (samples->data.empty() || samples->data.size() % samples->channels != 0)) {
        __builtin_trap();
    }
    // A sound that is refused always says why.
    if (!samples && reason.empty()) {
        __builtin_trap();
    }
    return 0;
}
