// Feeds files to a fuzz target as libFuzzer would, without libFuzzer, so the
// corpus replays in the ordinary test run (and under the sanitizers there).
// Usage: <target> <file>...

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    for (int i = 1; i < argc; ++i) {
        std::string reason;
        const auto bytes = platform::ReadFile(argv[i], reason, platform::kMaxTextFileBytes);
        if (!bytes) {
            std::fprintf(stderr, "%s: %s\n", argv[i], reason.c_str());
            return 1;
        }
        // Said before the run, so that a crash names the input that caused it.
        std::printf("replaying %s\n", argv[i]);
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    }
    std::printf("%d inputs replayed\n", argc - 1);
    return 0;
}
