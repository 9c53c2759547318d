#pragma once

#include <gtest/gtest.h>

#include "framework/enginestate.h"
#include "platform/headless/device.h"

// A fresh headless device per test, with the process-wide framework state
// (picture cache, drag flag) back at its start-up values.
class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest() { ResetEngineState(); }
    ~HeadlessTest() override { ResetEngineState(); }

    // Moves the game clock, which tweens and animations read, to `ms`.
    void SetGameTime(int ms) { device.gameClock.Advance(ms - device.gameClock.Millisecs()); }

    platform::headless::Device device;
};
