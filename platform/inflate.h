#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class Packing { kZlib, kGzip, kZstd };

// Decompresses zlib, gzip or zstd data into at most `limit` bytes: nothing beyond
// the limit is ever produced, and data cut off there counts as whole. Nothing
// when the data is damaged before the limit, or cannot be decompressed in
// this build; `reason` then says which, in a few words.
std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> packed,
                                                 Packing packing, std::size_t limit,
                                                 std::string& reason);

}  // namespace platform
