#pragma once

// Whole games on the headless backend, scripted by tick number.
//
// A Scenario is GameTest on its own headless device (data from the
// repository's data/, a fixed seed, the saved state in a file of the test's
// choosing), run by the real fixed-rate loop on the manual clock. Input is
// scripted by the tick that first sees it, never by seconds, so the same
// script replays the same game, draw for draw and sound for sound.
//
//   TEST_F(ScenarioTest, EscapeLeavesTheCity) {
//       Scenario& game = Start();             // seed kSeed; Start(7) for another
//       game.Click(40, 400, 300);             // button down at (400, 300) on tick 40, up on 41
//       game.PadButton(50, platform::pad::kA, true);   // a pad plugged in, A held from tick 50
//       game.PadAxis(60, platform::pad::kLeftX, -1);   // its left stick pushed left
//       game.KeyDown(90, platform::key::kEscape);
//       game.KeyUp(92, platform::key::kEscape);
//       game.At(95, [&] { /* anything, just before tick 95 */ });
//       game.RunToTick(120);                  // runs ticks up to 120 and the frame after it
//       EXPECT_EQ(game.Game().sceneId, 1);     // the application
//       game.InPlay();                        // the game in the city, once built
//       game.Frame();                         // the batches of that last frame, in order
//       game.Step();                          // one pass more: a frame between ticks, or a wait
//       game.Sounds();                        // every low-level sound call since the start
//       game.Device().audio.ClearEvents();    // the device is there for anything else
//   }
//
// Tick 0 is the start: OnStart and the first frame, run by the first
// RunToTick. Ticks come 30 a second of game time, whatever the machine's
// speed. Start() again ends the game and starts a new one on the same saved
// state file, as a player's restart would; only one game runs at a time, and
// the process-wide state is reset before and after each.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/gamereplays.h"
#include "game/gametest.h"
#include "game/investigation.h"
#include "platform/headless/device.h"
#include "platform/loop.h"

class Scenario {
  public:
    static constexpr std::uint32_t kSeed = 1234;

    Scenario(std::uint32_t seed, const std::filesystem::path& stateFile, CityChoice city = {});
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Runs `action` just before tick `tick`, after what is scripted earlier.
    void At(int tick, std::function<void()> action);
    void KeyDown(int tick, int code);
    void KeyUp(int tick, int code);
    void MoveMouse(int tick, float x, float y);
    // The mouse moves to (x, y) and the left button goes down on `tick` and up on the next.
    void Click(int tick, float x, float y);
    // A pad, plugged in by its first use, as the window reads it before `tick`.
    void PadButton(int tick, int code, bool down);
    void PadAxis(int tick, int axis, float value);

    // Runs the loop until tick `tick` and its frame are done; nothing when
    // that tick has passed, and it stops early when the game closes its window.
    void RunToTick(int tick);
    // One pass of the loop, or the wait it asks for: a frame between ticks
    // when one is due (see Device().window.SetRefreshRate), which Frame()
    // then holds.
    void Step();
    // Ticks run so far.
    int Tick() const { return loop_.Ticks(); }
    // The program stops here, as when the window closes: a game still
    // running ends (and its recording, if any, is written).
    void Stop() { game_.OnStop(); }

    GameTest& Game() { return game_; }
    // The game in the city once it is built; null before that and in the menu.
    Investigation* InPlay() {
        const auto& game = game_.investigation;
        return game && game->Built() ? game.get() : nullptr;
    }
    platform::headless::Device& Device() { return device_; }
    // The batches of the last frame drawn.
    const std::vector<platform::headless::DrawCall>& Frame() { return device_.graphics.Calls(); }
    const std::vector<platform::headless::AudioEvent>& Sounds() const {
        return device_.audio.Events();
    }

  private:
    // What the game makes on the device goes with it, after the game.
    platform::headless::Device device_;
    GameTest game_;
    platform::Loop loop_;
    bool started_ = false;
    std::multimap<int, std::function<void()>> script_;
    platform::pad::State pad_;
};

// Recording each game to `file`, as the program records the last game.
GameReplays::Options RecordingTo(const std::filesystem::path& file);

// A replay file played to its end without a window, as --replay FILE
// --headless plays it: its final state line, or a test failure (and "") when
// the file is refused or the game goes otherwise than recorded.
std::string PlayReplayFile(const std::filesystem::path& file);

// A fresh saved state directory per test, and the game of the test.
class ScenarioTest : public ::testing::Test {
  protected:
    ScenarioTest();
    ~ScenarioTest() override;

    // Ends the running game, if any, and starts a new one, in `city`.
    Scenario& Start(std::uint32_t seed = Scenario::kSeed, CityChoice city = {});

    const std::filesystem::path directory;
    const std::filesystem::path stateFile;

  private:
    std::unique_ptr<Scenario> scenario_;
};
