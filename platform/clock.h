#pragma once

namespace platform {

// Wall time since the program started. Only the loop reads it, to schedule
// ticks and frames; the game reads the game clock (gameclock.h).
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;
};

}  // namespace platform
