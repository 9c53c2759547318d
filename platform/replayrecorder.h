#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input.h"

namespace platform {

class FailureRecord;

// Records one game as a replay (replay.h) while it is played: the header
// when it starts, then before each tick whatever of the input changed. On a
// tick without input it only compares, writing and allocating nothing.
class ReplayRecorder {
  public:
    ReplayRecorder(std::string_view program, std::uint32_t seed, std::string_view fingerprint);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Before each tick of the game, with the input as that tick reads it:
    // presses (counted as the tick counts them) and releases of every key
    // and pad button, the pad's axes that moved, and the pointer while the
    // mouse button is down or has just come up.
    void Tick(const Input& input);
    // The window lost the focus before the coming tick.
    void FocusLost();
    // Something the game reports during the current tick, to be checked when
    // the replay plays; one line of printable text.
    void Check(std::string_view text);
    // Ticks recorded so far.
    int Ticks() const { return ticks_; }
    // The whole replay, ended at the last tick with the final state.
    std::string Finish(std::string_view finalState) const;
    // Keeps `record` up to date with the text so far, ended at the last
    // tick, for a failure to save; null to stop.
    void PublishTo(FailureRecord* record);

  private:
    void Line(int tick, std::string_view event, std::string_view argument);
    void Append(std::string_view text);
    void Publish();

    std::string text_;
    std::array<bool, Input::kKeyCount> down_{};
    std::array<float, pad::kAxisCount> axes_{};
    // The input's change count at the last tick.
    unsigned changes_ = 0;
    bool mouseKnown_ = false;
    float mouseX_ = 0;
    float mouseY_ = 0;
    int ticks_ = 0;
    FailureRecord* record_ = nullptr;
    // The closing line "<tick> end" of the text so far, in two buffers taken
    // in turn, so that the published one never changes under a failure.
    std::array<std::array<char, 24>, 2> closing_{};
    int closingInUse_ = 0;
};

}  // namespace platform
