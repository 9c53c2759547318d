#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform_test {

// A fresh folder per test, removed afterwards.
class TempDirectory : public ::testing::Test {
  protected:
    TempDirectory() {
        directory = std::filesystem::temp_directory_path() /
                    ("brackenfold-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    ~TempDirectory() override { std::filesystem::remove_all(directory); }
    void Write(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The whole file as the program reads it; nothing, and a failure of the
    // test naming the reason, when it cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& file) {
        std::string reason;
        auto bytes = platform::ReadFile(file, reason, platform::kMaxTextFileBytes);
        EXPECT_TRUE(bytes) << file << ": " << reason;
        return bytes;
    }

    std::filesystem::path directory;
};

}  // namespace platform_test
