// Frames between ticks: drawn at the screen's rate, they show the view and
// the people part of the way between two ticks, and change nothing of the
// game, its recording or its sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "detective.h"
#include "game/finalstate.h"
#include "platform/files.h"
#include "platform/input.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

// Everything a game leaves that a player or a replay could tell apart.
struct Outcome {
    std::string finalState;
    std::string replay;
    std::vector<platform::headless::AudioEvent> sounds;
    int ticks = 0;
    int frames = 0;
};

class MotionTest : public ScenarioTest {
  protected:
    // A whole game won by the detective, with the screen refreshing
    // `refreshRate` times a second (0: a frame per tick).
    Outcome PlayGame(int refreshRate) {
        Outcome outcome;
        const fs::path recording = directory / ("game-" + std::to_string(refreshRate) + ".replay");
        Scenario game(1234, stateFile);
        game.Game().UseReplays(RecordingTo(recording));
        game.Device().window.SetRefreshRate(refreshRate);
        Detective detective(game);
        EXPECT_TRUE(detective.Play());
        EXPECT_TRUE(detective.CatchTheVillain(1));
        detective.Wait(45);
        outcome.finalState = FinalStateLine(*game.InPlay(), "city", game.Game().Replays().Tick());
        outcome.ticks = game.Tick();
        outcome.frames = game.Device().window.Presents();
        game.Stop();
        outcome.sounds = game.Sounds();
        std::string error;
        outcome.replay =
            platform::ReadFile(recording, error, platform::kMaxTextFileBytes).value_or(error);
        fs::remove(stateFile);
        return outcome;
    }
};

// Screens of 60, 144 and 240 Hz draw two to eight frames a tick, at phases
// that fall anywhere between two ticks; the game is the one drawn a frame a tick.
TEST_F(MotionTest, FramesBetweenTicksChangeNeitherTheGameNorItsReplayNorItsSounds) {
    const Outcome once = PlayGame(0);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(once.finalState.find("outcome=won"), std::string::npos) << once.finalState;
    EXPECT_LE(once.frames, once.ticks + 1);
    for (const int refreshRate : {60, 144, 240}) {
        const Outcome between = PlayGame(refreshRate);
        EXPECT_EQ(between.finalState, once.finalState) << refreshRate;
        EXPECT_EQ(between.replay, once.replay) << refreshRate;
        EXPECT_TRUE(between.sounds == once.sounds) << refreshRate;
        EXPECT_EQ(between.ticks, once.ticks) << refreshRate;
        // The city moves all the time: about as many frames as the screen shows.
        EXPECT_GT(between.frames, once.ticks * refreshRate / 30 * 8 / 10) << refreshRate;
    }
}

// Where the first whole ground tile of a frame begins, within a tile: how
// far the view has scrolled, modulo 48.
std::optional<float> TileOffset(const std::vector<platform::headless::DrawCall>& frame) {
    for (const auto& call : frame) {
        for (const auto& quad : call.quads) {
            if (quad.picture == "tileset_1.png" && quad.Right() - quad.Left() == 48) {
                return std::fmod(std::fmod(quad.Left(), 48.0f) + 48.0f, 48.0f);
            }
        }
    }
    return std::nullopt;
}

// At 120 Hz the view, scrolled 20 pixels a tick, is drawn four times a tick,
// each frame about 5 pixels on from the last; without the frames between it
// would jump 20 pixels once a tick.
TEST_F(MotionTest, TheViewScrollsSmoothlyBetweenTicks) {
    Scenario& game = Start();
    Detective detective(game);
    ASSERT_TRUE(detective.Play());
    game.Device().window.SetRefreshRate(120);
    const int start = game.Tick() + 1;
    game.KeyDown(start, platform::key::kRight);
    game.RunToTick(start + 3);
    std::vector<float> offsets;
    const int presents = game.Device().window.Presents();
    while (game.Tick() < start + 6) {
        const int before = game.Device().window.Presents();
        game.Step();
        if (game.Device().window.Presents() > before) {
            const auto offset = TileOffset(game.Frame());
            ASSERT_TRUE(offset);
            offsets.push_back(*offset);
        }
    }
    EXPECT_EQ(game.Device().window.Presents() - presents, 12);
    ASSERT_GE(offsets.size(), 2u);
    for (std::size_t i = 1; i < offsets.size(); ++i) {
        // Scrolling right moves the ground to the left.
        const float moved = std::fmod(offsets[i - 1] - offsets[i] + 48.0f, 48.0f);
        EXPECT_GE(moved, 4) << i;
        EXPECT_LE(moved, 6) << i;
    }
}

}  // namespace
