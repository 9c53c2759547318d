#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen_test {

// The generator's output for this test run (written by the test fixture, or here on first
// use when the tests run on their own).
std::filesystem::path GeneratedDir();
std::filesystem::path CommittedDir();

// Every file the game reads from its data directory.
const std::vector<std::string>& DataFileNames();

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

struct Rgba {
    int r, g, b, a;
};

// A decoded PNG or JPEG, always as RGBA.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    Rgba At(int x, int y) const;
};

Picture LoadPicture(const std::filesystem::path& path);

}  // namespace assetgen_test
