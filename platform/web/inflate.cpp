// Decompression in the browser, by the fflate library that the page's
// script carries (scripts/web.sh bundles it from the npm registry).

#include <emscripten.h>

#include "platform/inflate.h"

namespace platform {
namespace {

constexpr int kDamaged = -1;
constexpr int kNoInflater = -2;

// Inflates into `out` until `limit` bytes are there or the data ends;
// answers how many came out, kDamaged or kNoInflater.
EM_JS(int, InflateWithScript,
      (const std::uint8_t* packed, int size, int gzip, std::uint8_t* out, int limit), {
          if (typeof fflate == = 'undefined') {
              return -2;
          }
          var produced = 0;
          var full = {};
          var stream = gzip ? new fflate.Gunzip() : new fflate.Unzlib();
          stream.ondata = function(chunk) {
              var count = Math.min(chunk.length, limit - produced);
              HEAPU8.set(chunk.subarray(0, count), out + produced);
              produced += count;
              // Nothing beyond the limit is made.
              if (produced >= limit) {
                  throw full;
              }
          };
          try {
              stream.push(HEAPU8.slice(packed, packed + size), true);
          } catch (error) {
              if (error != = full) {
                  return -1;
              }
          }
          return produced;
      });

}  // namespace

std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> packed,
                                                 Packing packing, std::size_t limit,
                                                 std::string& reason) {
    std::vector<std::uint8_t> out(limit);
    if (limit == 0) {
        return out;
    }
    const int produced =
        InflateWithScript(packed.data(), static_cast<int>(packed.size()), packing == Packing::kGzip,
                          out.data(), static_cast<int>(limit));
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
