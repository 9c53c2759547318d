#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/device.h"
#include "platform/storage.h"

// A headless device whose saved state and data live in a fresh directory of
// their own; the game's process-wide audio and settings go with the device.
class GameStateTest : public ::testing::Test {
  protected:
    struct Directory {
        Directory() {
            path = std::filesystem::temp_directory_path() /
                   ("brackenfold-game-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path / "data");
        }
        ~Directory() { std::filesystem::remove_all(path); }
        std::filesystem::path path;
    };

    std::filesystem::path StateFile() const { return directory.path / "state"; }

    // What the saved state file holds now; empty when there is none.
    std::string SavedText() const {
        std::ifstream in(StateFile(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void WriteSavedText(const std::string& text) const {
        std::ofstream(StateFile(), std::ios::binary) << text;
    }
    // Puts a real sound of the shipped data into this test's data directory.
    void ShipSound(const std::string& shippedName, const std::string& name) const {
        std::filesystem::copy_file(std::filesystem::path(SHIPPED_DATA) / shippedName,
                                   directory.path / "data" / name);
    }

    Directory directory;
    platform::headless::Device device{StateFile(), directory.path / "data"};
};
