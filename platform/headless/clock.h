#pragma once

#include "platform/clock.h"

namespace platform::headless {

// A clock that only moves when told to.
class Clock : public platform::Clock {
  public:
    double Seconds() const override { return seconds_; }
    void SetMillisecs(double ms) { seconds_ = ms / 1000.0; }
    void AdvanceMillisecs(double ms) { seconds_ += ms / 1000.0; }
    void SetSeconds(double seconds) { seconds_ = seconds; }

  private:
    double seconds_ = 0;
};

}  // namespace platform::headless
