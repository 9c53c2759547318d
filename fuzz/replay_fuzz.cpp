// A replay's text as the game reads it, and played back. A replay that reads
// is recorded again from what it plays; that recording must read, and play
// the same input tick for tick.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "oneline.h"
#include "platform/input.h"
#include "platform/replay.h"
#include "platform/replayplayer.h"
#include "platform/replayrecorder.h"

namespace {

// Long enough for every event of a fuzzed file, short enough to stay quick.
constexpr int kMaxPlayedTicks = 2000;

// What one tick reads of the input.
std::vector<int> View(const platform::Input& input) {
    std::vector<int> view;
    for (int code = 0; code < platform::Input::kKeyCount; ++code) {
        view.push_back(input.KeyDown(code) * 2 + (input.KeyHit(code) > 0));
    }
    if (input.KeyDown(platform::key::kMouseLeft)) {
        view.push_back(static_cast<int>(input.MouseX() * 4));
        view.push_back(static_cast<int>(input.MouseY() * 4));
    }
    return view;
}

// Plays the replay, answering what each tick read and whether the focus was
// lost before it; records it again into `recorder` when given.
std::vector<std::vector<int>> Play(const platform::Replay& replay,
                                   platform::ReplayRecorder* recorder) {
    platform::ReplayPlayer player(replay);
    platform::Input input;
    std::vector<std::vector<int>> ticks;
    while (!player.AtEnd()) {
        const bool focusLost = player.Tick(input);
        if (recorder) {
            if (focusLost) {
                recorder->FocusLost();
            }
            recorder->Tick(input);
        }
        ticks.push_back(View(input));
        ticks.back().push_back(focusLost);
        input.ClearHits();
    }
    return ticks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = platform::ParseReplay(text, error);
    if (!replay) {
        // One line that says where or what, whatever the file quotes.
        if (error.empty() || !fuzz::IsPrintableLine(error)) {
            __builtin_trap();
        }
        return 0;
    }
    int previous = 0;
    for (const auto& event : replay->events) {
        if (event.tick < previous || event.tick > replay->endTick) {
            __builtin_trap();
        }
        previous = event.tick;
    }
    if (replay->endTick > kMaxPlayedTicks) {
        return 0;
    }
    platform::ReplayRecorder recorder(replay->program, replay->seed, replay->fingerprint);
    const auto played = Play(*replay, &recorder);
    const auto again = platform::ParseReplay(recorder.Finish(replay->endState), error);
    if (!again || again->endTick != replay->endTick || again->endState != replay->endState ||
        Play(*again, nullptr) != played) {
        __builtin_trap();
    }
    return 0;
}
