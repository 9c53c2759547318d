#pragma once

#include <chrono>

#include "platform/clock.h"

namespace platform::desktop {

// Monotonic time since the clock was made.
class Clock : public platform::Clock {
  public:
    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace platform::desktop
