// Runs the game straight into its city scene in a real window, so that a test
// can capture the city and scroll it with the keys. When stopped it prints
// the camera's centre, so the capture can be matched to the map.
// Usage: city_probe (from a directory that holds the game's data/)

#include <csignal>
#include <cstdio>

#include "cityprobe.h"
#include "framework/acamera.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/graphics.h"
#include "platform/desktop/window.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/gameclock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "platform/openal/audio.h"
#include "platform/storage.h"

namespace {

void OnStopSignal(int) {
    platform::RequestStop();
}

}  // namespace

int main() {
    platform::Input input;
    std::string reason;
    auto window = platform::desktop::Window::Open(platform::Graphics::kCanvasWidth,
                                                  platform::Graphics::kCanvasHeight, "Brackenfold",
                                                  input, reason);
    if (!window) {
        std::puts(reason.c_str());
        return 1;
    }
    std::signal(SIGTERM, OnStopSignal);
    platform::openal::Audio audio;  // never opened: the city plays nothing
    platform::desktop::Graphics graphics(*window);
    platform::desktop::Clock clock;
    platform::Storage storage("city_probe.state");
    platform::GameClock gameClock;
    // The test links the data into the working directory.
    const platform::Device device{window.get(), &graphics, &input,     &audio,
                                  &clock,       &storage,  &gameClock, "./data/"};
    platform::DeviceScope scope(device);
    {
        CityProbe game;
        game.Init(7);
        platform::Loop(device, game).Run();
        const auto& camera = game.currentScene->cameras.at(0);
        std::printf("view %g %g\n", camera->ViewX(), camera->ViewY());
    }
    return 0;
}
