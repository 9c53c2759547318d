// A picture file as the game's texture loader reads it. The decoders are
// libraries built without coverage, so the fuzzer sees little of what they
// do: its mutations keep the files' structure (chunks with right checksums,
// JPEG segments with right lengths) to get deep into them anyway.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "picturemutator.h"
#include "platform/decoders/pictures.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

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

// Only in the fuzzing build: the replay of the seeds has no mutations.
#ifdef BRACKENFOLD_FUZZING
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    return fuzz::MutatePicture(data, size, maxSize, seed, LLVMFuzzerMutate);
}
#endif
