// Decompression in the browser, by the fflate library that the page's
// script carries (library.js; scripts/web.sh installs it from the npm
// registry).

#include "platform/inflate.h"

// In library.js: how many bytes came out, or one of the failures below.
extern "C" int brackenfold_inflate(const std::uint8_t* packed, int size, int gzip,
                                   std::uint8_t* out, int limit);

namespace platform {
namespace {

constexpr int kDamaged = -1;
constexpr int kNoInflater = -2;

}  // namespace

std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> packed,
                                                 Packing packing, std::size_t limit,
                                                 std::string& reason) {
    if (packing == Packing::kZstd) {
        reason = "its cells are compressed with zstd, which the browser's build of the game does "
                 "not read; save the map with zlib or gzip compression (Map > Map Properties)";
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(limit);
    const int produced =
        brackenfold_inflate(packed.data(), static_cast<int>(packed.size()),
                            packing == Packing::kGzip, out.data(), static_cast<int>(limit));
    if (produced == kNoInflater) {
        reason = "compressed data cannot be read in this build of the game";
        return std::nullopt;
    }
    if (produced == kDamaged) {
        reason = "the compressed data is damaged";
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(produced));
    return out;
}

}  // namespace platform
