#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace fuzz {

// Changes `size` bytes at `data` in place, growing them up to `maxSize`, and
// answers the new size: libFuzzer's LLVMFuzzerMutate, or a stand-in in tests.
using ByteMutator =
    std::function<std::size_t(std::uint8_t* data, std::size_t size, std::size_t maxSize)>;

// One mutation of a picture file that keeps it a picture file: a PNG is
// changed chunk by chunk (a chunk's data, its image data inflated and
// deflated again, a new header with image data to match, chunks added,
// repeated, dropped or swapped) and its checksums made right again; a JPEG
// is changed marker segment by segment with the segment lengths made right
// again. Now and then a length or checksum is made wrong on purpose. Other
// bytes go to `mutate` as they are. Answers the new size, at most `maxSize`.
std::size_t MutatePicture(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                          const ByteMutator& mutate);

}  // namespace fuzz
