#pragma once

#include <filesystem>
#include <optional>

#include "game/citychoice.h"
#include "game/gametest.h"
#include "platform/device.h"
#include "platform/headless/device.h"

namespace platform {
class Graphics;
class Input;
class Window;
}  // namespace platform

// A game built as the player gets it (seed 1234, the shipped city, the
// villain and 51 people) and `people` people in all, on the headless
// backend, or drawing through another backend's graphics and window;
// recorded to `recording` when one is named.
class BuiltGame {
  public:
    explicit BuiltGame(int people, const std::filesystem::path& recording = {},
                       platform::Graphics* graphics = nullptr, platform::Window* window = nullptr);
    // The game as `--map` and `--crowd` make it: the crowd is the game's own.
    explicit BuiltGame(const CityChoice& city);
    BuiltGame(const BuiltGame&) = delete;
    BuiltGame& operator=(const BuiltGame&) = delete;

    // The game advances its own clock by one tick's time.
    void Tick();
    // One frame, drawn even if it is like the last; answers whether it was.
    bool Frame();
    int Batches() const;
    // Everybody moved onto the free cells the view shows, one in 13 talking.
    void CrowdInView();
    platform::Input& Input() { return headless_.input; }

  private:
    void Build(const CityChoice& city, const std::filesystem::path& recording);

    platform::headless::Device headless_;
    platform::Graphics& graphics_;
    std::optional<platform::DeviceScope> scope_;

  public:
    // Last, so that it goes before the devices it was made on.
    GameTest game;
};
