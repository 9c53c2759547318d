#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replay.h"

namespace platform {
class Application;
class FailureRecord;
class Input;
class ReplayPlayer;
class ReplayRecorder;
}  // namespace platform

// Exit status of a replay that is refused or went otherwise than recorded.
constexpr int kReplayFailedStatus = 1;

// The recorded game in `file`, if this program can play it on this data;
// otherwise nothing, with `error` saying why in one phrase.
std::optional<platform::Replay> LoadReplay(const std::filesystem::path& file,
                                           std::string_view program, std::string_view fingerprint,
                                           std::string& error);

// The replays of one run of the program. Every game played is recorded, from
// the tick it is built on to the tick it ends, and written when it ends: as
// the last game's replay, and where --record asks. Or one recorded game is
// played instead, input for input, and checked against what was recorded.
class GameReplays {
  public:
    // The speeds a replay can be watched at, in turn.
    static constexpr int kSpeeds[] = {1, 4, 16};
    // The key that changes the speed of a replay.
    static constexpr int kSpeedKey = 'F';

    struct Options {
        // Written into each recording, and what a replay must match.
        std::string program;
        std::string fingerprint;
        // Where each game's replay is written; empty for nowhere.
        std::filesystem::path lastGameFile;
        std::filesystem::path recordFile;
        // A game to play instead of recording.
        std::optional<platform::Replay> replay;
        // The program stops when the replay ends (played without a window),
        // rather than going back to the menu.
        bool stopAtEnd = false;
        // TellEnd as soon as a replay has played to its end.
        bool tellEnd = false;
        // Called after each game's replay is written, for a host that keeps
        // its files elsewhere too (the browser, in its storage).
        std::function<void()> written;
    };

    // `application` runs the ticks, at the speed the viewer of a replay picks.
    GameReplays(Options options, platform::Application& application);
    ~GameReplays();
    GameReplays(const GameReplays&) = delete;
    GameReplays& operator=(const GameReplays&) = delete;

    // A replay is to be played, or being played.
    bool Replaying() const;
    // A game is being recorded or played: it started and has not ended.
    bool InGame() const { return inGame_; }
    // The replay being played was played to its last tick.
    bool ReplayOver() const;
    int Speed() const { return kSpeeds[speedIndex_]; }
    // The tick of the game being recorded or played; 0 before its first.
    int Tick() const;
    bool StopsAtEnd() const { return options_.stopAtEnd; }
    // A replay played to its end went otherwise than recorded.
    bool Diverged() const { return !divergence_.empty(); }
    // How the last replay played to its end ended; empty before.
    const std::string& FinalState() const { return finalState_; }
    // Prints that final state on standard output and, if the replay went
    // otherwise than recorded, where it first did on standard error.
    void TellEnd() const;

    // A game is built: a replay reseeds the random numbers as recorded; a
    // recording starts with the seed they have. Before any draw of the game.
    void GameStarts();
    // Every tick while a replay is played, before the recorded input takes
    // the place of the window's: the speed key changes the speed; answers
    // whether the viewer pressed Escape to leave.
    bool ViewerLeaves(const platform::Input& input);
    // Before each tick of the game, the build tick included: records the
    // input, or puts the recorded input in its place. Answers whether the
    // recorded window lost the focus before this tick.
    bool BeforeTick(platform::Input& input);
    // The window lost the focus during a game (recorded; a replay ignores it,
    // having the recorded losses).
    void FocusLost();
    // The first report of the replay being played that starts with
    // `prefix`, without it; none when it has none or no replay is played.
    std::optional<std::string> RecordedReport(std::string_view prefix) const;
    // Something that happened in the game, recorded, or checked in a replay.
    void Report(std::string_view what);
    // The game ended after its last tick, as `finalState` says: the recording
    // is written; a replay is checked (and told, when the options say so).
    // `finished` is false when the viewer or the program stopped it early.
    // A replay left before its game was built just ends.
    void GameEnds(const std::string& finalState, bool finished);

  private:
    void Write(const std::filesystem::path& file, const std::string& text);

    Options options_;
    platform::Application& application_;
    std::unique_ptr<platform::ReplayRecorder> recorder_;
    std::unique_ptr<platform::ReplayPlayer> player_;
    std::unique_ptr<platform::FailureRecord> failureRecord_;
    int speedIndex_ = 0;
    bool inGame_ = false;
    std::string finalState_;
    // Where the last replay first went otherwise than recorded; empty if not.
    std::string divergence_;
};
