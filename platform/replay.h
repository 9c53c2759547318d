#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A recorded game: what it needs to be played again (the program and the
// data it was played with, the seed), the input by tick, what the game
// reported on the way (checked when it plays again) and how it ended.
//
// The text, one item a line:
//
//   brackenfold-replay 1
//   program 0.1.0
//   seed 1234
//   fingerprint 9a3c01f2e4b5d687
//   0 press D                    keys: A-Z, 0-9, mouse, escape, space, left, up,
//   31 release D                 right, down, tab, enter, shift, backspace, the
//                                pad's buttons (pad-a, pad-start, pad-up, ...),
//                                or code<n> for any other
//   40 mouse 402.5 300           the pointer, when a button needs it
//   41 axis left-x 0.75          a pad's axis (left-x, left-y, right-x, right-y,
//                                left-trigger, right-trigger) from -1 to 1
//   220 focus-lost               the window lost the focus before that tick
//   450 check murder 459 -667    what the game reported during that tick
//   1902 end scene=menu ...      the last tick, and the final state
//
// Ticks count from 0, the tick the game is built on, and never go back; an
// event line applies before its tick runs. Blank lines and lines starting
// with '#' are comments. The end line is the last; a file without it was cut
// short.
struct ReplayEvent {
    enum class Kind { kPress, kRelease, kMouse, kAxis, kFocusLost, kCheck };

    int tick = 0;
    Kind kind = Kind::kPress;
    int code = 0;        // press, release; the axis
    float x = 0, y = 0;  // mouse; x is the axis's value
    std::string text;    // check
};

struct Replay {
    static constexpr int kFormat = 1;
    // Longer than any game anybody plays (a day at 30 ticks a second), so that
    // a damaged number cannot keep a replay running for weeks.
    static constexpr int kMaxTick = 24 * 60 * 60 * 30;
    // Well beyond a day of frantic input.
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

    std::string program;
    std::uint32_t seed = 0;
    std::string fingerprint;
    std::vector<ReplayEvent> events;
    int endTick = 0;
    // Empty when the game ended by an error.
    std::string endState;
};

// The replay in `text`, or nothing with `error` set to one phrase that says
// what is wrong and on which line ("line 7: 'jump' is not an event").
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);

// Why a replay cannot be played by this program on this data, or nothing
// when it can.
std::optional<std::string> ReplayMismatch(const Replay& replay, std::string_view program,
                                          std::string_view fingerprint);

// The first lines of a replay's text.
std::string ReplayHeader(std::string_view program, std::uint32_t seed,
                         std::string_view fingerprint);

// A key's name in a replay ("D", "mouse", "pad-a", "code186").
std::string KeyName(int code);
// The key of that name, or nothing.
std::optional<int> KeyNamed(std::string_view name);
// A pad axis's name in a replay ("left-x").
std::string_view AxisName(int axis);
// The axis of that name, or nothing.
std::optional<int> AxisNamed(std::string_view name);

}  // namespace platform
