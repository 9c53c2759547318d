// Recorded games: a whole game recorded and played again, headless at any
// frame rate and in the window's way (held at the end, back to the menu, no
// high score), the replays kept in tests/replays/, and the replay a runtime
// error leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "detective.h"
#include "game/finalstate.h"
#include "game/gamereplays.h"
#include "game/headless/headlessreplay.h"
#include "game/savedsettings.h"
#include "platform/faults.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/runtimeerror.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

platform::Replay Read(const fs::path& file) {
    std::string error;
    const auto text = platform::ReadFile(file, error, platform::kMaxTextFileBytes);
    auto replay = platform::ParseReplay(text.value_or(""), error);
    EXPECT_TRUE(replay) << file << ": " << error;
    return replay.value_or(platform::Replay{});
}

class ReplayTest : public ScenarioTest {
  protected:
    // A whole game played by the detective with seed `seed`, won or lost,
    // recorded to `recording` and left on its end screen when the program
    // stops: answers the final state it had.
    std::string RecordGame(std::uint32_t seed, bool win) {
        Scenario game(seed, stateFile);
        game.Game().UseReplays(RecordingTo(recording));
        Detective detective(game);
        EXPECT_TRUE(detective.Play());
        EXPECT_TRUE(win ? detective.CatchTheVillain(1) : detective.AccuseInnocents());
        detective.Wait(45);
        const std::string finalState =
            FinalStateLine(*game.InPlay(), "city", game.Game().Replays().Tick());
        game.Stop();
        return finalState;
    }

    const fs::path recording = directory / "recorded.replay";
};

// The same input by tick gives the same game however the frames fall: one a
// tick, one a second with the ticks 64 times as fast, slow ones that make
// the loop catch up, and frames of any length from none to a third of a
// second.
TEST_F(ReplayTest, AWonAndALostGameReplayToTheirRecordedEndWhateverTheFrameRate) {
    std::mt19937 random(17);
    const std::function<double()> frameTimes[] = {
        nullptr,
        [] { return 0.0; },
        [] { return 0.1; },
        [&random] { return std::uniform_real_distribution<double>(0, 0.3)(random); },
    };
    for (const bool win : {true, false}) {
        const std::string live = RecordGame(win ? 1234 : 7, win);
        ASSERT_FALSE(HasFailure());
        const platform::Replay replay = Read(recording);
        EXPECT_EQ(replay.endState, live);
        EXPECT_NE(live.find(win ? "outcome=won" : "outcome=lost"), std::string::npos) << live;
        for (const auto& frameTime : frameTimes) {
            HeadlessReplay headless(replay, BRACKENFOLD_DATA_DIR);
            if (frameTime) {
                headless.Device().window.SetFrameTime(frameTime);
                headless.Game().SetSpeed(1);
            }
            EXPECT_EQ(headless.Run(), live) << (win ? "won" : "lost");
            EXPECT_FALSE(headless.Diverged());
        }
    }
}

// A game won on Hard keeps Hard's high score, and its replay, played where
// Normal is chosen, plays at Hard to the same end; Normal's replays say
// nothing of a difficulty, as before.
TEST_F(ReplayTest, AReplayPlaysAtTheDifficultyItWasPlayedAt) {
    std::ofstream(stateFile, std::ios::binary) << "difficulty$$hard";
    const std::string live = RecordGame(1234, true);
    ASSERT_FALSE(HasFailure());
    const platform::Replay replay = Read(recording);
    ASSERT_FALSE(replay.events.empty());
    const auto said = std::find_if(replay.events.begin(), replay.events.end(), [](const auto& e) {
        return e.kind == platform::ReplayEvent::Kind::kCheck;
    });
    ASSERT_NE(said, replay.events.end());
    EXPECT_EQ(said->text, "difficulty hard");
    std::ifstream in(stateFile, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("||highscoreHard$$"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("highscore$$"), std::string::npos) << saved;

    HeadlessReplay headless(replay, BRACKENFOLD_DATA_DIR);
    EXPECT_EQ(headless.Run(), live);
    EXPECT_FALSE(headless.Diverged());
}

// A game played with a pad and by dragging (sticks, D-pad, shoulders, the
// face buttons, a pause) is recorded like keys and plays to the same end.
TEST_F(ReplayTest, AGamePlayedWithAPadAndADragReplaysToItsRecordedEnd) {
    namespace pad = platform::pad;
    std::string live;
    {
        Scenario game(1234, stateFile);
        game.Game().UseReplays(RecordingTo(recording));
        Detective detective(game);
        ASSERT_TRUE(detective.Play());
        int tick = game.Tick() + 1;
        game.PadAxis(tick, pad::kLeftX, 0.9f);
        game.PadAxis(tick + 20, pad::kLeftX, 0.1f);
        game.PadAxis(tick + 21, pad::kLeftY, -0.6f);
        game.PadAxis(tick + 30, pad::kLeftY, 0);
        for (const int button : {pad::kRightShoulder, pad::kRightShoulder, pad::kX, pad::kStart,
                                 pad::kStart, pad::kLeftShoulder, pad::kDpadLeft, pad::kX}) {
            tick += 40;
            game.PadButton(tick, button, true);
            game.PadButton(tick + 3, button, false);
        }
        tick += 10;
        for (int step = 0; step <= 6; ++step) {
            game.MoveMouse(tick + step, 400 - 15 * static_cast<float>(step), 200);
        }
        game.KeyDown(tick, platform::key::kMouseLeft);
        game.KeyUp(tick + 6, platform::key::kMouseLeft);
        detective.Wait(tick + 60 - game.Tick());
        ASSERT_EQ(game.InPlay()->ChancesLeft(), 1) << "two wrong accusations";
        live = FinalStateLine(*game.InPlay(), "city", game.Game().Replays().Tick());
        game.Stop();
    }
    const platform::Replay replay = Read(recording);
    EXPECT_EQ(replay.endState, live);
    int padLines = 0;
    for (const auto& event : replay.events) {
        padLines += event.kind == platform::ReplayEvent::Kind::kAxis ||
                    (event.kind == platform::ReplayEvent::Kind::kPress && event.code >= pad::kA);
    }
    EXPECT_EQ(padLines, 4 + 8);
    HeadlessReplay headless(replay, BRACKENFOLD_DATA_DIR);
    EXPECT_EQ(headless.Run(), live);
    EXPECT_FALSE(headless.Diverged());
}

// Played where the player watches, a replay starts in the city, stays on
// its last picture until a key, then shows the menu; its score is not kept.
TEST_F(ReplayTest, AReplayInTheWindowHoldsItsEndThenGoesToTheMenuAndKeepsNoHighScore) {
    const std::string live = RecordGame(1234, true);
    ASSERT_FALSE(HasFailure());
    platform::Replay replay = Read(recording);
    fs::remove(stateFile);

    Scenario game(1, stateFile);
    GameReplays::Options options;
    options.replay = replay;
    game.Game().UseReplays(std::move(options));
    game.RunToTick(3);
    EXPECT_EQ(game.Game().sceneId, 0) << "straight to the city";
    // F twice: 16 times as fast, while the game's own input is the recorded one.
    for (const int tick : {4, 6}) {
        game.KeyDown(tick, GameReplays::kSpeedKey);
        game.KeyUp(tick + 1, GameReplays::kSpeedKey);
    }
    game.RunToTick(8);
    EXPECT_EQ(game.Game().Speed(), 16);
    int tick = 8;
    while (game.Game().Replays().Replaying() && tick < 30 * 60 * 10) {
        game.RunToTick(tick += 30);
    }
    EXPECT_EQ(game.Game().Replays().FinalState(), live);
    EXPECT_FALSE(game.Game().Replays().Diverged());
    EXPECT_EQ(game.Game().Speed(), 1);
    // Held on the victory screen, as it was when the recording ended.
    game.RunToTick(tick += 30);
    EXPECT_EQ(game.Game().sceneId, 0);
    ASSERT_NE(game.InPlay(), nullptr);
    EXPECT_EQ(game.InPlay()->State(), Investigation::kWon);
    EXPECT_EQ(ReadInt(u"highscore"), 0);
    game.KeyDown(tick + 1, platform::key::kSpace);
    game.KeyUp(tick + 2, platform::key::kSpace);
    game.RunToTick(tick += 5);
    EXPECT_EQ(game.Game().sceneId, 1);
    std::string unread;
    EXPECT_EQ(platform::ReadFile(stateFile, unread, platform::kMaxTextFileBytes)
                  .value_or("")
                  .find("highscore"),
              std::string::npos);
}

// Escape leaves a replay at once, for the menu, whether it has begun or not.
TEST_F(ReplayTest, EscapeLeavesAReplayForTheMenu) {
    RecordGame(7, false);
    ASSERT_FALSE(HasFailure());
    for (const int escape : {1, 60}) {
        Scenario game(1, stateFile);
        GameReplays::Options options;
        options.replay = Read(recording);
        game.Game().UseReplays(std::move(options));
        game.KeyDown(escape, platform::key::kEscape);
        game.KeyUp(escape + 1, platform::key::kEscape);
        game.RunToTick(escape + 5);
        EXPECT_EQ(game.Game().sceneId, 1) << escape;
        EXPECT_FALSE(game.Game().Replays().Replaying());
        EXPECT_EQ(game.Game().Replays().FinalState(), "") << "left, so not checked";
    }
}

// Every game of a run with a fixed seed has its own seed, the next number
// after the game before, wrapping round: each game's replay says it, and the
// third game of the run is the first of the run with that seed.
TEST_F(ReplayTest, EachGameOfARunPlaysTheSeedAfterTheGameBefore) {
    const auto playGames = [this](std::uint32_t seed, int games) {
        std::vector<std::uint32_t> seeds;
        std::vector<std::string> villains;
        Scenario game(seed, stateFile);
        game.Game().UseReplays(RecordingTo(recording));
        for (int i = 0; i < games; ++i) {
            Detective detective(game);
            EXPECT_TRUE(detective.Play());
            detective.Wait(30);
            villains.push_back(FinalStateLine(*game.InPlay(), "city", 0));
            const int leave = game.Tick() + 1;
            game.KeyDown(leave, platform::key::kEscape);
            game.KeyUp(leave + 1, platform::key::kEscape);
            game.RunToTick(leave + 30);
            seeds.push_back(Read(recording).seed);
        }
        return std::pair(seeds, villains);
    };
    const auto [seeds, villains] = playGames(4294967294u, 3);
    EXPECT_EQ(seeds, (std::vector<std::uint32_t>{4294967294u, 4294967295u, 0}));
    const auto [alone, itsVillain] = playGames(0, 1);
    EXPECT_EQ(itsVillain.front(), villains.back());
}

// The replays kept in tests/replays/, recorded from real play in the window:
// a change that alters the game makes them end otherwise (record them again
// then, as tests/replays/README.md says).
TEST(ReplayFiles, TheKeptReplaysPlayToTheEndTheyWereRecordedWith) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(BRACKENFOLD_REPLAYS_DIR)) {
        if (entry.path().extension() != ".replay") {
            continue;
        }
        ++files;
        EXPECT_EQ(PlayReplayFile(entry.path()), Read(entry.path()).endState) << entry.path();
    }
    EXPECT_GE(files, 2);
}

// A runtime error in a game saves the replay so far, ended on the tick it
// came on, and the error line says where it is; it plays to that tick.
TEST_F(ReplayTest, ARuntimeErrorLeavesTheGameSoFarAndSaysWhere) {
    std::string line;
    int lastTick = 0;
    {
        Scenario game(1234, stateFile);
        game.Game().UseReplays(RecordingTo(recording));
        Detective detective(game);
        ASSERT_TRUE(detective.Play());
        game.KeyDown(game.Tick() + 3, platform::key::kRight);
        detective.Wait(200);
        lastTick = game.Game().Replays().Tick();
        testing::internal::CaptureStderr();
        platform::RunReportingErrors([] { throw platform::RuntimeError("the map broke"); });
        line = testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(line,
              "Runtime error: the map broke; the game so far is in " + recording.string() + "\n");
    const platform::Replay replay = Read(recording);
    EXPECT_EQ(replay.endTick, lastTick);
    EXPECT_EQ(replay.endState, "");
    ASSERT_FALSE(replay.events.empty());
    HeadlessReplay headless(replay, BRACKENFOLD_DATA_DIR);
    EXPECT_NE(headless.Run().find("tick=" + std::to_string(lastTick) + " "), std::string::npos);
    EXPECT_FALSE(headless.Diverged());
}

}  // namespace
