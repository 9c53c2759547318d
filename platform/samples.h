#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Samples {
    int channels = 0;                // 1 or 2
    int rate = 0;                    // frames per second
    std::vector<std::int16_t> data;  // interleaved
};

// Decodes a WAV file's bytes to 16-bit samples; nothing when they are another
// format (the game ships WAV only) or not a sound the player can use, and then
// `reason` says why in a few words.
std::optional<Samples> DecodeSamples(std::string_view bytes, std::string& reason);

}  // namespace platform
