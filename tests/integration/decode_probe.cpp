// Decodes one file as the game's picture or sound loader would and says what
// came out, so that a test can feed it files made by other programs.
// Usage: decode_probe picture|sound <file>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/decoders/pictures.h"
#include "platform/files.h"
#include "platform/samples.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: decode_probe picture|sound <file>\n", stderr);
        return 2;
    }
    std::string reason;
    const auto bytes = platform::ReadFile(argv[2], reason, platform::kMaxTextFileBytes);
    if (!bytes) {
        std::puts("unreadable");
        return 1;
    }
    if (std::strcmp(argv[1], "picture") == 0) {
        const auto pixels = platform::DecodePicture(*bytes, reason);
        if (!pixels) {
            std::printf("none: %s\n", reason.c_str());
            return 0;
        }
        // The colour and alpha of the top-left pixel tell whether channels came through.
        const auto* p = pixels->rgba.data();
        std::printf("%dx%d %d,%d,%d,%d\n", pixels->width, pixels->height, p[0], p[1], p[2], p[3]);
    } else {
        const auto samples = platform::DecodeSamples(*bytes, reason);
        if (!samples) {
            std::printf("none: %s\n", reason.c_str());
            return 0;
        }
        int peak = 0;
        for (const std::int16_t sample : samples->data) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // Whether the level survived the conversion to 16 bits.
        std::printf("%d %d %zu %s\n", samples->channels, samples->rate,
                    samples->data.size() / static_cast<std::size_t>(samples->channels),
                    peak > 16384 ? "loud" : "quiet");
    }
    return 0;
}
