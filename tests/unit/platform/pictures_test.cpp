/*
 * Tests the picture decoder on PNG and JPEG bytes written by stb_image_write, the headless
 * graphics' LoadImage on good, missing and hostile files with the exact reason each refusal gives,
 * the memory a hostile picture costs to decode, and ShrinkToFit's alpha-weighted averaging.
 * Hostile files are copied or read from the fuzz corpus in the source tree. HeadlessPictures works
 * in a temporary directory that holds a folder named like a picture.
 */
#include "platform/decoders/pictures.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>

#include "../boundedchild.h"
#include "platform/files.h"
#include "platform/headless/device.h"
#include "tempdirectory.h"

namespace {

namespace fs = std::filesystem;

// The write callback stb calls for each chunk; it appends the chunk to the std::string passed as
// context.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

// Written by another library than the one that reads it.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::string bytes;
    // Four channels, with rows width * 4 bytes apart.
    stbi_write_png_to_func(Append, &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

TEST(Pictures, PngAndJpegDecodeToRgbaWithColourBledUnderTransparentPixels) {
    std::string reason;
    const auto png = platform::DecodePicture(
        EncodePng(3, 1, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 128}), reason);
    ASSERT_TRUE(png) << reason;
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 1);
    // The transparent middle takes the mean of its two visible neighbours.
    EXPECT_EQ(png->rgba,
              (std::vector<std::uint8_t>{255, 0, 0, 255, 127, 0, 127, 0, 0, 0, 255, 128}));

    std::string jpegBytes;
    const std::vector<std::uint8_t> grey(16 * 8 * 3, 200);
    // Quality 90; JPEG is lossy, so the grey is checked to within 2, and alpha is filled in as 255
    // for a picture without one.
    stbi_write_jpg_to_func(Append, &jpegBytes, 16, 8, 3, grey.data(), 90);
    const auto jpeg = platform::DecodePicture(jpegBytes, reason);
    ASSERT_TRUE(jpeg) << reason;
    EXPECT_EQ(jpeg->width, 16);
    EXPECT_EQ(jpeg->height, 8);
    EXPECT_NEAR(jpeg->rgba[0], 200, 2);
    EXPECT_EQ(jpeg->rgba[3], 255);
}

class HeadlessPictures : public platform_test::TempDirectory {
  protected:
    // A directory called folder.png, for the refusal that names a directory.
    HeadlessPictures() { fs::create_directories(directory / "folder.png"); }

    platform::headless::Device device{"headless.state", directory};
};

// The test backend reads pictures through the real decoder, so both refuse
// the same files for the same reasons.
TEST_F(HeadlessPictures, LoadTakesTheDecodedSizeOrSaysWhyNot) {
    Write(directory / "small.png", EncodePng(2, 1, {1, 2, 3, 255, 4, 5, 6, 255}));
    Write(directory / "text.png", "not a picture");
    // Pictures that once cost gigabytes, kept with the fuzzer's seeds.
    for (const char* hostile : {"png-16384x16384-1MB.png", "png-75-bytes-text-chunk-claims-2GB.png",
                                "jpeg-claims-16384x16384.jpg", "jpeg-huffman-out-of-bounds.jpg"}) {
        fs::copy_file(fs::path(BRACKENFOLD_SOURCE_DIR) / "fuzz/corpus/fuzz_picture" / hostile,
                      directory / hostile);
    }
    // Varying bytes; cut.png is the first half of their PNG encoding.
    std::vector<std::uint8_t> noise(64 * 64 * 4);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    }
    const std::string whole = EncodePng(64, 64, noise);
    Write(directory / "cut.png", whole.substr(0, whole.size() / 2));

    std::string reason;
    const auto small = device.graphics.LoadImage("small.png", 1, 0, reason);
    ASSERT_TRUE(small) << reason;
    EXPECT_EQ(small->Width(), 2);
    EXPECT_EQ(small->Height(), 1);

    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        {"missing.png", "no such file or directory"},
        {"folder.png", "is a directory"},
        {"text.png", "not a PNG or JPEG picture"},
        {"png-16384x16384-1MB.png", "16384 x 16384 pixels is larger than 4096 x 4096"},
        {"png-75-bytes-text-chunk-claims-2GB.png", "truncated file"},
        {"jpeg-claims-16384x16384.jpg", "16384 x 16384 pixels is larger than 4096 x 4096"},
        {"jpeg-huffman-out-of-bounds.jpg", "Bogus Huffman table definition"},
        {"cut.png", "truncated file"},
    };
    // Each must give null and exactly the listed reason; reason is cleared first so a message left
    // from the last file cannot pass.
    for (const auto& file : refused) {
        reason.clear();
        EXPECT_EQ(device.graphics.LoadImage(file.name, 1, 0, reason), nullptr) << file.name;
        EXPECT_EQ(reason, file.reason) << file.name;
    }
}

TEST(Pictures, AHostilePictureCostsNothingLikeWhatItClaims) {
    for (const char* hostile : {"png-75-bytes-text-chunk-claims-2GB.png", "png-16384x16384-1MB.png",
                                "jpeg-claims-16384x16384.jpg", "jpeg-huffman-out-of-bounds.jpg"}) {
        std::string reason;
        // Read with kMaxPictureFileBytes as the limit before decoding.
        const auto bytes = platform::ReadFile(
            fs::path(BRACKENFOLD_SOURCE_DIR) / "fuzz/corpus/fuzz_picture" / hostile, reason,
            platform::kMaxPictureFileBytes);
        ASSERT_TRUE(bytes) << hostile << ": " << reason;
        // Decodes in a bounded child: it must finish, and where memory could be measured its peak
        // stays under 8 MiB whatever size the file claims.
        const auto cost = bounded::RunBounded([&] {
            std::string why;
            platform::DecodePicture(*bytes, why);
            return why;
        });
        ASSERT_TRUE(cost.finished) << hostile;
        if (cost.memoryMeasured) {
            EXPECT_LT(cost.peakMiB, 8) << hostile;
        }
    }
}

TEST(Pictures, ShrinkToFitAveragesWhatEachPixelCoversWeightedByAlpha) {
    // Two columns of 2 x 2 pixels: red over transparent black, and grey.
    platform::Pixels picture{
        4, 2, {255, 0, 0, 255, 255, 0, 0, 255, 90, 90, 90, 255, 90, 90, 90, 255,
               0,   0, 0, 0,   0,   0, 0, 0,   90, 90, 90, 255, 90, 90, 90, 255}};
    // Fitting in 2 halves 4 x 2 into 2 x 1. The left block is two opaque red and two transparent
    // black: colour weighted by alpha stays 255, 0, 0 and alpha is (255 + 255 + 0 + 0) / 4 = 127.
    const platform::Pixels small = platform::ShrinkToFit(picture, 2);
    EXPECT_EQ(small.width, 2);
    EXPECT_EQ(small.height, 1);
    // The transparent half does not darken the red; it halves its alpha.
    EXPECT_EQ(small.rgba, (std::vector<std::uint8_t>{255, 0, 0, 127, 90, 90, 90, 255}));

    // A picture already within the size comes back unchanged.
    EXPECT_EQ(platform::ShrinkToFit(picture, 4).rgba, picture.rgba);
    const platform::Pixels icon =
        platform::ShrinkToFit({2048, 1000, std::vector<std::uint8_t>(2048 * 1000 * 4, 7)}, 256);
    EXPECT_EQ(icon.width, 256);
    EXPECT_EQ(icon.height, 125);
    EXPECT_EQ(icon.rgba, std::vector<std::uint8_t>(256 * 125 * 4, 7));
}

}  // namespace
