#pragma once

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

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
// What is made on the device and kept beyond a call (the caches of its
// pictures, fonts and sounds, what was read from its storage) ends with it:
// the clean-ups registered with WhenDeviceEnds run as the scope ends, the
// last registered first, while the device's services still exist.
class DeviceScope {
  public:
    explicit DeviceScope(const Device& device);
    ~DeviceScope();
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

  private:
    friend const Device& CurrentDevice();
    friend void WhenDeviceEnds(const void* owner, std::function<void()> cleanUp);

    DeviceScope* previous_;
    Device device_;
    std::vector<std::pair<const void*, std::function<void()>>> cleanUps_;
};

// Registers `cleanUp` with the scope of the installed device, once for each
// `owner` (the state it clears): registering the same owner again while
// that scope lasts does nothing. With no device installed nothing was made
// on one, and nothing is registered.
void WhenDeviceEnds(const void* owner, std::function<void()> cleanUp);

}  // namespace platform
