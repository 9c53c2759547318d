/*
 * Tests the replay text format and its round trip: ParseReplay reads header, events, comments and
 * end line or refuses a damaged file with one line saying where and why, and ReplayMismatch
 * compares program and fingerprint. ReplayRecorder and ReplayPlayer must give every tick of a
 * played-back game the input it read when recorded; two Input objects are driven by one seeded
 * generator, a TickView captures what each tick could read, and Check and Finish compare reported
 * events and the end state. The player names the first place a game goes another way.
 */
#include "platform/replay.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/replayplayer.h"
#include "platform/replayrecorder.h"

namespace {

using platform::Input;
using platform::ParseReplay;
using platform::Replay;
using platform::ReplayEvent;
namespace key = platform::key;
namespace pad = platform::pad;

// The seed is the largest 32-bit value, to show it parses; the fingerprint must be 16 lowercase
// hexadecimal digits, as the refused uppercase one shows.
constexpr char kHeader[] =
    "brackenfold-replay 1\n"
    "program 0.1.0\n"
    "seed 4294967295\n"
    "fingerprint 0123456789abcdef\n";

// A parse failure fails the test through EXPECT but still returns an empty Replay, so the caller
// can go on.
Replay Parsed(const std::string& text) {
    std::string error;
    auto replay = ParseReplay(text, error);
    EXPECT_TRUE(replay) << error;
    return replay ? *replay : Replay{};
}

TEST(Replay, ReadsHeaderEventsCommentsAndTheEnd) {
    // The comment, blank line and CRLF ending are all accepted; "mouse" as a key is kMouseLeft,
    // "code186" is key 186, and the end line sets endTick and endState instead of adding an event,
    // leaving 10 events.
    const Replay replay = Parsed(std::string(kHeader) +
                                 "# the player scrolls right\n"
                                 "0 press D\n"
                                 "\n"
                                 "31 release D\r\n"
                                 "40 mouse 402.5 -3\n"
                                 "40 press mouse\n"
                                 "41 release mouse\n"
                                 "41 press code186\n"
                                 "42 press pad-start\n"
                                 "42 axis left-y -0.75\n"
                                 "220 focus-lost\n"
                                 "450 check murder 459 -667\n"
                                 "1902 end scene=menu outcome=won\n");
    EXPECT_EQ(replay.program, "0.1.0");
    EXPECT_EQ(replay.seed, 4294967295u);
    EXPECT_EQ(replay.fingerprint, "0123456789abcdef");
    using Kind = ReplayEvent::Kind;
    ASSERT_EQ(replay.events.size(), 10u);
    const struct {
        int tick;
        Kind kind;
        int code;
    } expected[] = {{0, Kind::kPress, 'D'},
                    {31, Kind::kRelease, 'D'},
                    {40, Kind::kMouse, 0},
                    {40, Kind::kPress, key::kMouseLeft},
                    {41, Kind::kRelease, key::kMouseLeft},
                    {41, Kind::kPress, 186},
                    {42, Kind::kPress, pad::kStart},
                    {42, Kind::kAxis, platform::pad::kLeftY},
                    {220, Kind::kFocusLost, 0},
                    {450, Kind::kCheck, 0}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(replay.events[i].tick, expected[i].tick) << i;
        EXPECT_EQ(replay.events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(replay.events[i].code, expected[i].code) << i;
    }
    // The mouse event holds x and y; the axis event keeps its value in x.
    EXPECT_EQ(replay.events[2].x, 402.5f);
    EXPECT_EQ(replay.events[2].y, -3);
    EXPECT_EQ(replay.events[7].x, -0.75f);
    EXPECT_EQ(replay.events[9].text, "murder 459 -667");
    EXPECT_EQ(replay.endTick, 1902);
    EXPECT_EQ(replay.endState, "scene=menu outcome=won");
    // A game that ended by an error has no final state.
    EXPECT_EQ(Parsed(std::string(kHeader) + "12 end\n").endState, "");
}

// Every way a file can be damaged gives one phrase, with the line it is on.
TEST(Replay, RefusesDamagedFilesSayingWhereAndWhy) {
    // Errors are compared by prefix, so entries such as the seed ones need only the start of the
    // message.
    const std::string header = kHeader;
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "the file is empty"},
        {"program 0.1.0\n", "line 1: not a Brackenfold replay"},
        {"brackenfold-replay 2\n", "line 1: replay format 2, this program reads format 1"},
        {"brackenfold-replay\n", "line 1: no format number"},
        {"brackenfold-replay 1\n", "line 2: cut short: no 'program' line"},
        {"brackenfold-replay 1\nprogram\n", "line 2: expected 'program <version>'"},
        {"brackenfold-replay 1\nprogram 1\nseed -1\n", "line 3: expected 'seed"},
        {"brackenfold-replay 1\nprogram 1\nseed 4294967296\n", "line 3: expected 'seed"},
        {"brackenfold-replay 1\nprogram 1\nseed 1\nfingerprint 0123\n",
         "line 4: expected 'fingerprint <16 hexadecimal digits>'"},
        {"brackenfold-replay 1\nprogram 1\nseed 1\nfingerprint 0123456789ABCDEF\n",
         "line 4: expected 'fingerprint"},
        {header, "cut short: the file ends before its end line"},
        {header + "0 press D\n12 end", "line 6: cut short: the last line has no line end"},
        {header + "0 press D\n5 release D\n", "cut short: the file ends before its end line"},
        {header + "0 press D\nl2 release D\n9 end\n", "line 6: expected a tick"},
        {header + "-1 press D\n", "line 5: expected a tick"},
        {header + "2592001 end\n", "line 5: expected a tick (0 to 2592000)"},
        {header + "7 jump\n", "line 5: 'jump' is not an event"},
        {header + "7\n", "line 5: '' is not an event"},
        {header + "7 press hyper\n", "line 5: 'hyper' is not a key"},
        {header + "7 axis left-x 1.5\n", "line 5: expected 'axis <name> <-1 to 1>'"},
        {header + "7 axis left 0.5\n", "line 5: expected 'axis <name> <-1 to 1>'"},
        {header + "7 press d\n", "line 5: 'd' is not a key"},
        {header + "7 press code256\n", "line 5: 'code256' is not a key"},
        {header + "7 mouse 1\n", "line 5: expected 'mouse <x> <y>'"},
        {header + "7 mouse 1 nan\n", "line 5: expected 'mouse <x> <y>'"},
        {header + "7 mouse 1 2 3\n", "line 5: expected 'mouse <x> <y>'"},
        {header + "7 mouse 1e9 2\n", "line 5: expected 'mouse <x> <y>'"},
        {header + "7 focus-lost now\n", "line 5: 'focus-lost' takes nothing after it"},
        {header + "7 check\n", "line 5: 'check' needs what was reported"},
        {header + "9 press D\n8 release D\n", "line 6: tick 8 comes after tick 9"},
        {header + "9 press D\n8 end\n", "line 6: tick 8 comes after tick 9"},
        {header + "9 end\n10 press D\n", "line 6: there is more after the end line"},
        {header + "9 end\n9 end\n", "line 6: there is more after the end line"},
        {header + "9 press \x01\n", "line 5: garbled: it holds control characters"},
        {header + "9 end\n" + std::string(Replay::kMaxBytes, '#'),
         "the file is too large to be a replay"},
    };
    // The last case has a valid end line before the excess, yet fails as too large, so size is
    // checked before the lines; every message must also stay on one line.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << error << " | for: " << c.text.substr(0, 200);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(Replay, ARecordingOfAnotherVersionOrOtherDataDoesNotFit) {
    Replay replay;
    replay.program = "0.1.0";
    replay.fingerprint = "0123456789abcdef";
    // Matching version and fingerprint give no mismatch; each difference gives its own message.
    EXPECT_FALSE(platform::ReplayMismatch(replay, "0.1.0", "0123456789abcdef"));
    EXPECT_EQ(platform::ReplayMismatch(replay, "0.2.0", "0123456789abcdef"),
              "it was recorded by Brackenfold 0.1.0, and this is 0.2.0");
    EXPECT_EQ(platform::ReplayMismatch(replay, "0.1.0", "fedcba9876543210"),
              "it was recorded with another city map or other game data (fingerprint "
              "0123456789abcdef, here fedcba9876543210)");
}

// What a tick can read of the input: every key and pad button held or not
// and hit or not, the pad's axes now and at the tick before, and the pointer
// when the mouse button is down or has just come up.
struct TickView {
    std::vector<bool> down;
    std::vector<bool> hit;
    // Each axis's current value followed by its value at the tick before.
    std::vector<float> axes;
    bool pointerMatters = false;
    // Filled only when pointerMatters, so pointer moves with the button up never count against the
    // replay.
    float x = 0, y = 0;
};

// mouseWasDown is the button at the previous tick, so the pointer still matters on the tick the
// button comes up.
TickView View(const Input& input, bool mouseWasDown) {
    TickView view;
    for (int code = 0; code < Input::kKeyCount; ++code) {
        view.down.push_back(input.KeyDown(code));
        view.hit.push_back(input.KeyHit(code) > 0);
    }
    for (int axis = 0; axis < platform::pad::kAxisCount; ++axis) {
        view.axes.push_back(input.PadAxis(axis));
        view.axes.push_back(input.PreviousPadAxis(axis));
    }
    view.pointerMatters = mouseWasDown || input.KeyDown(key::kMouseLeft);
    if (view.pointerMatters) {
        view.x = input.MouseX();
        view.y = input.MouseY();
    }
    return view;
}

// Whatever a player does between ticks (quick taps, double taps, auto-repeat,
// held keys and pad buttons, sticks moved, a pad unplugged, a minimised window
// letting go of everything, the pointer moving with the button up or down,
// the focus lost), each tick of the replay reads
// exactly what the tick read when it was recorded.
TEST(Replay, EveryTickOfAPlayedBackGameReadsWhatItReadWhenRecorded) {
    // A fixed seed, so the actions, and with them every run of the test, are the same.
    std::mt19937 random(17);
    const int codes[] = {key::kMouseLeft, 'A',       'D',         'P',
                         key::kSpace,     key::kTab, key::kShift, key::kEscape,
                         key::kUp,        pad::kA,   pad::kStart, pad::kDpadLeft};
    // A value from 0 to n - 1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto act = [&](Input& input) {
        const int code = codes[pick(static_cast<int>(std::size(codes)))];
        // Of eight choices, two press, two release, one moves the pointer, one sets an axis, one
        // unplugs the pad one time in 30, and the last releases everything one time in 20.
        switch (pick(8)) {
            case 0:
            case 1: input.Press(code); break;
            case 2:
            case 3: input.Release(code); break;
            case 4:
                // The 0.25 gives x a fraction, so the replay must keep more than whole pixels.
                input.MoveMouse(static_cast<float>(pick(800)) + 0.25f,
                                static_cast<float>(pick(480)));
                break;
            case 5:
                // Values from -1 to 1 in steps of 1/128.
                input.SetPadAxis(pick(platform::pad::kAxisCount),
                                 static_cast<float>(pick(257) - 128) / 128);
                break;
            case 6:
                if (pick(30) == 0) {
                    input.SetPad({});  // unplugged
                }
                break;
            default:
                if (pick(20) == 0) {
                    input.ReleaseAll();
                }
        }
    };

    Input live;
    platform::ReplayRecorder recorder("0.1.0", 99, "0123456789abcdef");
    std::vector<TickView> recorded;
    std::vector<bool> focusLost;
    bool mouseWasDown = false;
    constexpr int kTicks = 3000;
    for (int tick = 0; tick < kTicks; ++tick) {
        // Zero to three actions before each tick, so some ticks see nothing new and others several
        // changes.
        for (int actions = pick(4); actions > 0; --actions) {
            act(live);
        }
        focusLost.push_back(pick(200) == 0);
        if (focusLost.back()) {
            // Told before the tick it belongs to; on playback that tick's Tick must answer true.
            recorder.FocusLost();
        }
        recorder.Tick(live);
        recorded.push_back(View(live, mouseWasDown));
        mouseWasDown = live.KeyDown(key::kMouseLeft);
        // Reports at ticks 7, 507, 1007 and so on, repeated with the same text on playback.
        if (tick % 500 == 7) {
            recorder.Check("murder " + std::to_string(tick));
        }
        // Hits are cleared after each tick, as the loop does, so the next tick sees only fresh
        // presses.
        live.ClearHits();
    }
    const std::string text = recorder.Finish("scene=city");
    // 3000 ticks of random input must record in under 64 KiB.
    EXPECT_LT(text.size(), 64u * 1024);

    // The recorder's text goes back through ParseReplay, so playback reads it as it would read a
    // file.
    platform::ReplayPlayer player(Parsed(text));
    EXPECT_EQ(player.Recorded().seed, 99u);
    Input replayed;
    mouseWasDown = false;
    for (int tick = 0; tick < kTicks; ++tick) {
        // The window's own events come in too, and must not count.
        for (int actions = pick(4); actions > 0; --actions) {
            act(replayed);
        }
        // The view below must match despite the actions just applied, and Tick must answer whether
        // focus was lost before this tick.
        ASSERT_EQ(player.Tick(replayed), focusLost[static_cast<std::size_t>(tick)]) << tick;
        const TickView view = View(replayed, mouseWasDown);
        const TickView& expected = recorded[static_cast<std::size_t>(tick)];
        ASSERT_EQ(view.down, expected.down) << "tick " << tick;
        ASSERT_EQ(view.hit, expected.hit) << "tick " << tick;
        ASSERT_EQ(view.axes, expected.axes) << "tick " << tick;
        ASSERT_EQ(view.pointerMatters, expected.pointerMatters) << "tick " << tick;
        ASSERT_EQ(view.x, expected.x) << "tick " << tick;
        ASSERT_EQ(view.y, expected.y) << "tick " << tick;
        mouseWasDown = replayed.KeyDown(key::kMouseLeft);
        if (tick % 500 == 7) {
            player.Check("murder " + std::to_string(tick));
        }
        replayed.ClearHits();
    }
    // Every recorded event has been used by the last tick; Finish then compares the end state.
    EXPECT_TRUE(player.AtEnd());
    player.Finish("scene=city");
    EXPECT_FALSE(player.Divergence()) << *player.Divergence();
}

// The first place a played game parts from the recording is told.
TEST(Replay, APlayedGameThatGoesAnotherWaySaysWhereFirst) {
    // Two reports, then an end at tick 9.
    const std::string text = std::string(kHeader) +
                             "3 check murder 1 2\n"
                             "5 check murder 3 4\n"
                             "9 end scene=menu victims=2\n";
    // Plays ticks from 0, reporting each check at its tick, then finishes with the given state;
    // returns the divergence, or empty if there is none.
    const auto run = [&](int ticks, const std::map<int, std::string>& checks,
                         const std::string& finalState) {
        platform::ReplayPlayer player(Parsed(text));
        Input input;
        for (int tick = 0; tick < ticks; ++tick) {
            player.Tick(input);
            if (const auto found = checks.find(tick); found != checks.end()) {
                player.Check(found->second);
            }
        }
        player.Finish(finalState);
        return player.Divergence().value_or("");
    };
    // The same reports and end state give no divergence.
    const std::map<int, std::string> same = {{3, "murder 1 2"}, {5, "murder 3 4"}};
    EXPECT_EQ(run(10, same, "scene=menu victims=2"), "");
    // Only the first difference is told: other text at tick 5; a report at tick 4 the recording
    // lacks; the report at tick 5 never made; 8 ticks ending at tick 7, before the recorded 9;
    // another end state.
    const struct {
        int ticks;
        std::map<int, std::string> checks;
        std::string finalState;
        std::string divergence;
    } cases[] = {
        {10,
         {{3, "murder 1 2"}, {5, "murder 3 5"}},
         "scene=menu victims=2",
         "at tick 5: the game reported 'murder 3 5' where the recording has 'murder 3 4'"},
        {10,
         {{3, "murder 1 2"}, {4, "murder 3 4"}},
         "scene=menu victims=2",
         "at tick 4: the game reported 'murder 3 4', which the recording has not"},
        {10,
         {{3, "murder 1 2"}},
         "scene=menu victims=1",
         "at tick 5: the recording has 'murder 3 4', which the game did not report"},
        {8, same, "scene=menu victims=2",
         "at tick 7: the game ended, where the recording ends at tick 9"},
        {10, same, "scene=menu victims=3",
         "at tick 9: the game ended as 'scene=menu victims=3' where the recording has "
         "'scene=menu victims=2'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.ticks, c.checks, c.finalState), c.divergence);
    }
}

}  // namespace
