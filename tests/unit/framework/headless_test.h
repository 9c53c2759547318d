#pragma once

#include <gtest/gtest.h>

#include "platform/headless/device.h"

// A fresh headless device per test; the process-wide framework state
// (picture cache, fonts, drag flag) goes with it.
class HeadlessTest : public ::testing::Test {
  protected:
    // Moves the game clock, which tweens and animations read, to `ms`.
    void SetGameTime(int ms) { device.gameClock.Advance(ms - device.gameClock.Millisecs()); }

    platform::headless::Device device;
};
