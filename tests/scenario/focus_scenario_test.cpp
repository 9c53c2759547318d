#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input.h"
#include "scenario.h"

namespace {

using platform::headless::AudioEvent;

// Clicks play in the menu and runs until the city's game is built; answers the tick.
int PlayUntilBuilt(Scenario& game) {
    game.Click(5, 675, 274);
    int tick = 5;
    while (!game.InPlay() && tick < 600) {
        game.RunToTick(tick += 5);
    }
    return tick;
}

int MusicPauses(const Scenario& game) {
    return static_cast<int>(
        std::count_if(game.Sounds().begin(), game.Sounds().end(), [](const AudioEvent& event) {
            return event.kind == AudioEvent::Kind::kPause &&
                   event.voice == platform::Audio::kMusicVoice;
        }));
}

// Switching to another window pauses a game in play as P does: the clock and
// the music stop. A second loss while paused keeps it paused, and only the
// player's P resumes it.
TEST_F(ScenarioTest, LosingTheFocusPausesTheGameUntilThePlayerResumes) {
    Scenario& game = Start();
    game.At(2, [&] { game.Device().window.LoseFocus(); });
    game.RunToTick(4);
    EXPECT_EQ(MusicPauses(game), 0) << "the menu has nothing to pause";

    int tick = PlayUntilBuilt(game);
    ASSERT_TRUE(game.InPlay());
    Investigation& city = *game.InPlay();
    ASSERT_EQ(city.State(), GameTest::kPlaying);
    game.RunToTick(tick += 30);
    const int pausesBefore = MusicPauses(game);
    game.At(tick + 1, [&] { game.Device().window.LoseFocus(); });
    game.RunToTick(tick += 2);
    EXPECT_TRUE(city.Paused());
    EXPECT_EQ(MusicPauses(game), pausesBefore + 1);

    const int clock = city.PlayTimeMs();
    game.At(tick + 5, [&] { game.Device().window.LoseFocus(); });
    game.RunToTick(tick += 60);
    EXPECT_TRUE(city.Paused());
    EXPECT_EQ(city.PlayTimeMs(), clock);

    game.KeyDown(tick + 1, platform::key::kP);
    game.KeyUp(tick + 2, platform::key::kP);
    game.RunToTick(tick += 30);
    EXPECT_FALSE(city.Paused());
    EXPECT_GT(city.PlayTimeMs(), clock);
}

}  // namespace
