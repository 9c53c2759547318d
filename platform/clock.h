#pragma once

namespace platform {

// Time since the program started. The loop schedules with Seconds(); the
// program reads Millisecs().
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;
    int Millisecs() const { return static_cast<int>(Seconds() * 1000.0); }
};

}  // namespace platform
