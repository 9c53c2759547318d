#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input.h"
#include "platform/replay.h"

namespace platform {

// Plays a replay's input back into the game, tick by tick, and checks that
// the game reports the same things at the same ticks and ends in the same
// state as when it was recorded.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(Replay replay);

    // Before each tick of the game: puts into `input` the whole state that
    // tick read when it was recorded, whatever else has touched it since
    // (the window's own events, a minimised window's release of every key).
    // Answers whether the window lost the focus before that tick.
    bool Tick(Input& input);
    // What the game reports during the current tick.
    void Check(std::string_view text);
    // The game ended (or was stopped) after the ticks played, in `finalState`.
    void Finish(std::string_view finalState);

    // Ticks played so far.
    int Ticks() const { return ticks_; }
    // The recorded game has no further tick.
    bool AtEnd() const { return ticks_ > replay_.endTick; }
    const Replay& Recorded() const { return replay_; }
    // Where the game first went another way than recorded, in a phrase; nothing
    // while it went the same way.
    const std::optional<std::string>& Divergence() const { return divergence_; }

  private:
    // Moves the check cursor onto the next check line.
    void SkipToCheck();
    // Checks recorded before tick `tick` that the game did not report.
    void MissedChecks(int tick);
    void Diverge(int tick, const std::string& what);

    Replay replay_;
    // The next event to apply as input, and the next check to compare.
    std::size_t nextInput_ = 0;
    std::size_t nextCheck_ = 0;
    int ticks_ = 0;
    std::array<bool, Input::kKeyCount> down_{};
    std::array<bool, Input::kKeyCount> hit_{};
    std::array<float, pad::kAxisCount> axes_{};
    float mouseX_ = 0;
    float mouseY_ = 0;
    std::optional<std::string> divergence_;
};

}  // namespace platform
