#pragma once

#include <filesystem>

#include "platform/device.h"
#include "platform/gameclock.h"
#include "platform/headless/audio.h"
#include "platform/headless/clock.h"
#include "platform/headless/graphics.h"
#include "platform/headless/window.h"
#include "platform/input.h"
#include "platform/storage.h"

namespace platform::headless {

// A complete headless backend, installed as the current device while it
// lives. The saved state goes to a file of the caller's choosing, and assets
// are read from a data directory of its choosing.
class Device {
  public:
    explicit Device(const std::filesystem::path& stateFile = "headless.state",
                    const std::filesystem::path& dataDirectory = "./data/");

    Clock clock;
    Window window{clock};
    Graphics graphics;
    Input input;
    Audio audio;
    Storage storage;
    GameClock gameClock;

    const platform::Device& Services() const { return services_; }

  private:
    platform::Device services_;
    DeviceScope scope_;
};

}  // namespace platform::headless
