#include "picturemutator.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/decoders/pictures.h"

namespace {

std::string Seed(const std::string& name) {
    std::ifstream in(std::filesystem::path(BRACKENFOLD_PICTURE_SEEDS) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

// Every chunk's length fits the file and its checksum is right.
bool ChunksWhole(const std::string& png) {
    std::size_t at = 8;
    while (at < png.size()) {
        if (png.size() - at < 12 || Get32(png, at) > png.size() - at - 12) {
            return false;
        }
        const std::size_t length = Get32(png, at);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4),
                               static_cast<uInt>(length + 4));
        if (crc != Get32(png, at + 8 + length)) {
            return false;
        }
        at += 12 + length;
    }
    return true;
}

// Following the segment lengths from the start leads from marker to marker
// up to the first scan.
bool SegmentsWhole(const std::string& jpeg) {
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == '\xFF') {
        const auto marker = static_cast<std::uint8_t>(jpeg[at + 1]);
        if (marker == 0xDA) {
            return true;
        }
        if (marker >= 0xD0 && marker <= 0xD7) {
            at += 2;
            continue;
        }
        at += 2 + (static_cast<std::uint8_t>(jpeg[at + 2]) << 8 |
                   static_cast<std::uint8_t>(jpeg[at + 3]));
    }
    return false;
}

struct Outcome {
    int whole = 0;    // structure kept: checksums or segment lengths right
    int decoded = 0;  // still a picture the decoder reads
};

// Mutates the seed again and again, as the fuzzer does, with a byte mutator
// of a few random changes standing in for libFuzzer's.
Outcome Mutate(const std::string& seed, int rounds,
               const std::function<bool(const std::string&)>& whole) {
    std::mt19937 random(7);
    const fuzz::ByteMutator bytes = [&random](std::uint8_t* data, std::size_t size,
                                              std::size_t maxSize) {
        if (size < maxSize && random() % 2 == 0) {
            data[size++] = static_cast<std::uint8_t>(random());
        }
        for (int change = 0; size > 0 && change < 3; ++change) {
            data[random() % size] = static_cast<std::uint8_t>(random());
        }
        return size;
    };
    Outcome outcome;
    constexpr std::size_t kMaxSize = 4096;
    for (int round = 0; round < rounds; ++round) {
        std::string file = seed;
        file.resize(kMaxSize);
        const std::size_t size = fuzz::MutatePicture(reinterpret_cast<std::uint8_t*>(file.data()),
                                                     seed.size(), kMaxSize, random(), bytes);
        EXPECT_LE(size, kMaxSize);
        file.resize(size);
        outcome.whole += whole(file);
        std::string reason;
        outcome.decoded += platform::DecodePicture(file, reason).has_value();
    }
    return outcome;
}

TEST(PictureMutator, KeepsMostPngChunksWholeAndManyPicturesReadable) {
    for (const char* name : {"png-rgb8.png", "png-chunk-iCCP.png", "png-interlaced-palette4.png"}) {
        const Outcome outcome = Mutate(Seed(name), 400, ChunksWhole);
        // Blind changes of a few bytes would break a checksum nearly every time.
        EXPECT_GT(outcome.whole, 300) << name;
        EXPECT_GT(outcome.decoded, 120) << name;
    }
}

TEST(PictureMutator, KeepsMostJpegSegmentLengthsRightAndManyPicturesReadable) {
    for (const char* name :
         {"jpeg-baseline-420.jpg", "jpeg-progressive-420.jpg", "jpeg-restart-blocks.jpg"}) {
        const Outcome outcome = Mutate(Seed(name), 400, SegmentsWhole);
        EXPECT_GT(outcome.whole, 300) << name;
        EXPECT_GT(outcome.decoded, 80) << name;
    }
}

}  // namespace
