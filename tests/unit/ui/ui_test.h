#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "framework/adrawable.h"
#include "framework/afont.h"
#include "framework/aimagelibrary.h"
#include "platform/headless/device.h"
#include "platform/input.h"

// Headless tests of the text and interface classes, on a fresh device that
// reads the shipped data; the process-wide pictures, fonts and drag flag go
// with the device after each test. `font` is a small font whose glyphs are easy to
// measure: every printable code 10 pixels wide, except 'A' 12, 'B' 7 and
// '?' 9, in cells 16 x 20.
class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        device.graphics.AddImage("glyphs.png", 16 * 19, 20 * 5);
        font = std::make_shared<AFont>();
        font->minChar = 32;
        font->maxChar = 126;
        font->defaultChar = '?';
        font->height = 20;
        font->widths.assign(95, 10);
        font->widths['A' - 32] = 12;
        font->widths['B' - 32] = 7;
        font->widths['?' - 32] = 9;
        font->atlas = std::make_shared<ATextureAtlas>(u"glyphs.png", 16, 20, 0, 0);
    }
    ~UiTest() override { std::filesystem::remove(StatePath()); }

    // The pointer at (x, y) with the left button held or not; a button that
    // goes down counts as pressed since the last tick.
    void Pointer(float x, float y, bool down) {
        device.input.MoveMouse(x, y);
        if (down && !device.input.KeyDown(platform::key::kMouseLeft)) {
            device.input.Press(platform::key::kMouseLeft);
        } else if (!down) {
            device.input.Release(platform::key::kMouseLeft);
        }
    }

    // Each test saves its state in a file of its own: the tests run side by side.
    static std::filesystem::path StatePath() {
        return std::filesystem::temp_directory_path() /
               ("brackenfold-ui-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".state");
    }

    platform::headless::Device device{StatePath(), BRACKENFOLD_DATA_DIR};
    std::shared_ptr<AFont> font;
};

// A scratch directory for files a test writes, removed afterwards.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        path_ = std::filesystem::temp_directory_path() /
                ("brackenfold-ui-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }

    std::string Write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
        return (path_ / name).string();
    }

  private:
    std::filesystem::path path_;
};
