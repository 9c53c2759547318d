#pragma once

#include <filesystem>

namespace platform {

class Audio;
class Clock;
class GameClock;
class Graphics;
class Input;
class Storage;
class Window;

// The services of the current backend. The entry point (or a test) installs
// one set; the framework reaches the window, drawing, input, sound, clocks and
// saved state through it, never through a backend directly.
struct Device {
    Window* window = nullptr;
    Graphics* graphics = nullptr;
    Input* input = nullptr;
    Audio* audio = nullptr;
    // The wall clock, which only schedules the loop.
    Clock* clock = nullptr;
    Storage* storage = nullptr;
    // The game's time, which the scene manager advances tick by tick.
    GameClock* gameClock = nullptr;
    // Where relative asset names are read from.
    std::filesystem::path dataDirectory = "./data/";
};

// The installed device, or one without services (reading from "./data/")
// when none is. Using a service before one is installed is a programming
// error and aborts with a message.
const Device& CurrentDevice();

Graphics& CurrentGraphics();
Input& CurrentInput();
Clock& CurrentClock();
GameClock& CurrentGameClock();
// The game clock of the installed device in milliseconds: what everything
// that decides the game reads, never the wall clock.
int Millisecs();

// Installs a device for its lifetime and restores the previous one after.
class DeviceScope {
  public:
    explicit DeviceScope(const Device& device);
    ~DeviceScope();
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

  private:
    const Device* previous_;
    Device device_;
};

}  // namespace platform
