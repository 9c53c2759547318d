#pragma once

#include <gtest/gtest.h>

#include "framework/adrawable.h"
#include "framework/aimagelibrary.h"
#include "platform/headless/device.h"

// A fresh headless device per test, with the process-wide framework state
// (picture cache, drag flag) back at its start-up values.
class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest() {
        ResetImageLibrary();
        ADrawable::dragInProgress = false;
    }
    ~HeadlessTest() override {
        ResetImageLibrary();
        ADrawable::dragInProgress = false;
    }

    platform::headless::Device device;
};
