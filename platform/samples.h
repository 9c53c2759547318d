#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

struct Samples {
    int channels = 0;                // 1 or 2
    int rate = 0;                    // frames per second
    std::vector<std::int16_t> data;  // interleaved
};

// Decodes a sound file's bytes (WAV, or anything else libsndfile reads) to
// 16-bit samples; nothing when they are not a sound the player can use.
std::optional<Samples> DecodeSamples(std::string_view bytes);

}  // namespace platform
