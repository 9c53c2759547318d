#pragma once

#include <emscripten.h>

#include "platform/clock.h"

namespace platform::web {

// The page's own monotonic time (performance.now), since the clock was made.
class Clock : public platform::Clock {
  public:
    double Seconds() const override { return (emscripten_get_now() - start_) / 1000.0; }

  private:
    double start_ = emscripten_get_now();
};

}  // namespace platform::web
