#pragma once

#include <filesystem>
#include <string>

#include "game/gametest.h"
#include "platform/headless/device.h"
#include "platform/loop.h"
#include "platform/replay.h"

// Plays a recorded game without a window or a sound device, as fast as the
// machine goes, to the end the recording has, and tells how it ended. The
// saved state is neither read nor written. Only one runs at a time; what it
// made on its device goes with the device.
class HeadlessReplay {
  public:
    // Played in `city`, as it was recorded.
    HeadlessReplay(platform::Replay replay, const std::filesystem::path& dataDirectory,
                   CityChoice city = {});
    HeadlessReplay(const HeadlessReplay&) = delete;
    HeadlessReplay& operator=(const HeadlessReplay&) = delete;

    // Plays it to its end and answers the final state line.
    std::string Run();
    // It went otherwise than recorded.
    bool Diverged() const;
    // The backend and the game, for a test to set other frame times and
    // another speed before Run: by default frames take a second and the
    // ticks run 64 times as fast, so that few frames are drawn.
    platform::headless::Device& Device() { return device_; }
    GameTest& Game() { return game_; }

  private:
    platform::headless::Device device_;
    GameTest game_;
    platform::Loop loop_;
};
