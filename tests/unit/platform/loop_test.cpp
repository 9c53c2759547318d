/*
 * Drives platform::Loop against the headless device, whose clock moves as the loop waits or as a
 * test advances it, and checks the schedule: 30 ticks a second each followed by a frame, at most
 * kMaxCatchUpTicks after a stall, frames at the refresh rate while something moves, speed
 * multiples, and the handling of minimising, focus loss and window close. RecordingApplication
 * logs each hook in order and samples input and drawing state at every tick and frame. LoopTest
 * builds the device, application and loop as members, so each test starts from a fresh clock.
 */
#include "platform/loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/headless/device.h"

namespace {

using platform::headless::AudioEvent;

// Started in the minimising test so that the pause and resume sent to the music voice can be seen.
constexpr char kMusic[] = "loselife.wav";

// Records the hooks it gets, with the clock at each call.
class RecordingApplication : public platform::Application {
  public:
    // Keeps a reference so hooks can read the device's input and graphics; the device must outlive
    // the application.
    explicit RecordingApplication(platform::headless::Device& device) : device_(device) {}

    void OnStart() override {
        Log("start");
        // The counts the tests expect, 30 ticks a second and about 15 in half a second, follow
        // from this rate.
        SetUpdateRate(30);
    }
    void OnStop() override { Log("stop"); }
    void OnTick() override {
        Log("tick");
        ++ticks;
        // Samples the space key's hit count at each tick, to show that a press is counted by the
        // first tick only.
        hitsSeen.push_back(device_.input.KeyHit(platform::key::kSpace));
    }
    void OnHide() override { Log("hide"); }
    void OnShow() override { Log("show"); }
    void OnFocusLost() override { Log("focus lost"); }
    void OnFrame() override {
        Log("frame");
        ++frames;
        // Where this frame lies between two ticks; the refresh-rate test checks the range these
        // values cover.
        phases.push_back(FramePhase());
        auto& graphics = device_.graphics;
        // True only when alpha, colour, blend, translation and the 800-wide scissor are all as a
        // fresh frame should have them.
        stateAtFrame.push_back(graphics.GetAlpha() == 1 && graphics.ColorRed() == 255 &&
                               graphics.GetBlend() == 0 && graphics.GetMatrix().tx == 0 &&
                               graphics.GetScissor().width == 800);
        // Leave the state dirty; the next frame must start clean anyway.
        graphics.SetAlpha(0.5f);
        graphics.SetColor(1, 2, 3);
        graphics.SetBlend(1);
        graphics.Translate(10, 10);
        graphics.SetScissor(0, 0, 10, 10);
    }

    // Tells the loop whether the last frame showed motion; with false, the refresh-rate test
    // expects frames only after new ticks.
    bool FrameMoves() const override { return moving; }

    bool moving = false;
    std::vector<float> phases;
    std::vector<std::string> log;
    std::vector<int> hitsSeen;
    std::vector<bool> stateAtFrame;
    int ticks = 0;
    int frames = 0;

  private:
    void Log(const char* hook) { log.push_back(hook); }
    platform::headless::Device& device_;
};

class LoopTest : public ::testing::Test {
  protected:
    // Steps until the clock passes the end; it relies on Step moving the headless clock on, as its
    // waits do, or it would never return.
    void RunFor(double seconds) {
        const double end = device.clock.Seconds() + seconds;
        while (device.clock.Seconds() < end) {
            loop.Step();
        }
    }

    // Declared before the application and the loop, which hold it by reference; members are built
    // in declaration order, so it exists first.
    platform::headless::Device device{"headless.state", BRACKENFOLD_DATA_DIR};
    RecordingApplication application{device};
    platform::Loop loop{device.Services(), application};
};

// The frame comes before any tick, which is why frames always number one more than ticks.
TEST_F(LoopTest, StartRunsOnStartAndOneFrameBeforeAnyTick) {
    loop.Start();
    EXPECT_EQ(application.log, (std::vector<std::string>{"start", "frame"}));
}

TEST_F(LoopTest, RunsThirtyTicksASecondEachFollowedByAFrame) {
    loop.Start();
    RunFor(1.0);
    EXPECT_NEAR(application.ticks, 30, 1);
    EXPECT_EQ(application.frames, application.ticks + 1);
    // The loop sleeps between ticks instead of spinning.
    EXPECT_GT(device.window.WaitedSeconds(), 0.9);
}

TEST_F(LoopTest, AHostCallingSixtyTimesASecondGetsThirtyTicksAndNeverAWait) {
    loop.Start();
    int waits = 0;
    for (int call = 0; call < 60; ++call) {
        // Calls come 16 or 17 ms apart (1000 / 60 is 16, plus 1 on every third call), 980 ms in
        // all, so about every other Pass finds a tick due; a Pass with none due returns the wait
        // instead of sleeping.
        device.clock.AdvanceMillisecs(1000 / 60 + (call % 3 == 0 ? 1 : 0));
        waits += loop.Pass().has_value() ? 1 : 0;
    }
    EXPECT_NEAR(application.ticks, 30, 1);
    EXPECT_EQ(application.frames, application.ticks + 1);
    // Every other call finds no tick due and answers the wait it would sleep,
    // and no pass sleeps itself.
    EXPECT_NEAR(waits, 30, 1);
    EXPECT_EQ(device.window.WaitedSeconds(), 0);
}

TEST_F(LoopTest, CatchesUpAtMostSevenTicksThenRestartsTheSchedule) {
    loop.Start();
    RunFor(0.1);
    const int before = application.ticks;
    const int framesBefore = application.frames;
    // At 30 ticks a second a 2000 ms stall owes 60 ticks; only kMaxCatchUpTicks of them run, all
    // in one Step that draws one frame.
    device.clock.AdvanceMillisecs(2000);  // a long stall
    loop.Step();
    EXPECT_EQ(application.ticks - before, platform::Loop::kMaxCatchUpTicks);
    EXPECT_EQ(application.frames - framesBefore, 1);
    // The 53 ticks still owed are forgotten: the rate is normal again at once.
    RunFor(1.0);
    EXPECT_NEAR(application.ticks - before - platform::Loop::kMaxCatchUpTicks, 30, 1);
}

// With a refresh rate, frames come at its beat while the last one showed
// motion, each at its phase between two ticks; with nothing moving, only new
// ticks are drawn; and however fast the ticks, never more frames than the
// screen shows.
TEST_F(LoopTest, DrawsAtTheRefreshRateWhileSomethingMovesAndNeverFaster) {
    struct Case {
        int refreshRate;
        int speed;
        bool moving;
        int ticks;
        int frames;
    };
    // Each case gives refresh rate, speed, whether frames show motion, then the ticks and frames
    // expected in one second: at 16x, 480 ticks still give only 60 frames, and at 0 Hz there is
    // one frame per tick.
    for (const Case& c : {Case{60, 1, true, 30, 60}, Case{144, 1, true, 30, 144},
                          Case{60, 1, false, 30, 30}, Case{60, 16, true, 480, 60},
                          Case{60, 16, false, 480, 60}, Case{0, 1, true, 30, 30}}) {
        // A fresh device, application and loop for each case, shadowing the fixture's, which are
        // built once for the whole test.
        platform::headless::Device device{"headless.state", BRACKENFOLD_DATA_DIR};
        RecordingApplication application{device};
        platform::Loop loop{device.Services(), application};
        device.window.SetRefreshRate(c.refreshRate);
        application.moving = c.moving;
        loop.Start();
        // Speed is set after Start, and the counters and phases are cleared so the starting frame
        // is not counted.
        application.SetSpeed(c.speed);
        application.ticks = application.frames = 0;
        application.phases.clear();
        while (device.clock.Seconds() < 1.0) {
            loop.Step();
        }
        const std::string what = std::to_string(c.refreshRate) + " Hz, " +
                                 std::to_string(c.speed) + "x" + (c.moving ? ", moving" : "");
        EXPECT_NEAR(application.ticks, c.ticks, 1) << what;
        EXPECT_NEAR(application.frames, c.frames, 1) << what;
        const auto [least, most] =
            std::minmax_element(application.phases.begin(), application.phases.end());
        // Without a refresh rate every frame falls on its tick, at phase 1; at normal speed phases
        // run from near 0 to at most 1, and past 0.5 when something moves.
        if (c.refreshRate == 0) {
            EXPECT_EQ(*least, 1) << what << ": a frame per tick shows where everything is";
        } else if (c.speed == 1) {
            EXPECT_LT(*least, 0.05f) << what;
            EXPECT_GE(*most, c.moving ? 0.5f : 0.0f) << what;
            EXPECT_LE(*most, 1) << what;
        }
    }
}

// A replay played fast: four times the ticks, and four times the catch-up.
TEST_F(LoopTest, SpeedRunsTicksThatManyTimesAsOften) {
    loop.Start();
    application.SetSpeed(4);
    RunFor(1.0);
    // At 4x the second holds 120 ticks, and the same 2000 ms stall then runs 4 * kMaxCatchUpTicks
    // ticks.
    EXPECT_NEAR(application.ticks, 120, 1);
    const int before = application.ticks;
    device.clock.AdvanceMillisecs(2000);
    loop.Step();
    EXPECT_EQ(application.ticks - before, 4 * platform::Loop::kMaxCatchUpTicks);
    // A speed of 0 is not kept; it reads back as 1.
    application.SetSpeed(0);
    EXPECT_EQ(application.Speed(), 1);
}

TEST_F(LoopTest, KeyHitsAreSeenByOneTickOnly) {
    loop.Start();
    device.input.Press(platform::key::kSpace);
    RunFor(0.1);
    ASSERT_GE(application.hitsSeen.size(), 2u);
    // One hit at the first tick and none at the second: the hit is cleared after the tick that saw
    // it.
    EXPECT_EQ(application.hitsSeen[0], 1);
    EXPECT_EQ(application.hitsSeen[1], 0);
}

TEST_F(LoopTest, EveryFrameStartsFromTheResetDrawingState) {
    loop.Start();
    // OnFrame leaves the state dirty every time, so a single false here means a frame began
    // without the reset.
    RunFor(0.2);
    EXPECT_EQ(std::count(application.stateAtFrame.begin(), application.stateAtFrame.end(), false),
              0);
}

TEST_F(LoopTest, MinimisingStopsTicksAndSoundUntilRestored) {
    loop.Start();
    RunFor(0.1);
    device.audio.PlayMusic(kMusic, true);
    // Drops the play event, leaving only what minimising and restoring send to compare.
    device.audio.ClearEvents();
    device.window.SetMinimised(true);
    const int ticks = application.ticks;
    RunFor(5.0);
    // Five seconds minimised give no ticks at all.
    EXPECT_EQ(application.ticks, ticks);
    device.window.SetMinimised(false);
    RunFor(0.1);
    // No burst of catch-up ticks for the time spent minimised.
    EXPECT_NEAR(application.ticks - ticks, 3, 1);
    EXPECT_EQ(std::count(application.log.begin(), application.log.end(), "hide"), 1);
    EXPECT_EQ(std::count(application.log.begin(), application.log.end(), "show"), 1);
    const auto& events = device.audio.Events();
    const int music = platform::Audio::kMusicVoice;
    EXPECT_EQ(events, (std::vector<AudioEvent>{{AudioEvent::Kind::kPause, {}, music},
                                               {AudioEvent::Kind::kResume, {}, music}}));
}

TEST_F(LoopTest, ALossOfFocusIsToldOnceBeforeTheNextTickAndTicksGoOn) {
    loop.Start();
    RunFor(0.1);
    device.window.LoseFocus();
    const std::size_t before = application.log.size();
    RunFor(0.2);
    // Only the hooks logged since the focus was lost: the notice must come first, right before a
    // tick, and only once.
    const std::vector<std::string> after(application.log.begin() + before, application.log.end());
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "focus lost");
    EXPECT_EQ(after[1], "tick");
    EXPECT_EQ(std::count(after.begin(), after.end(), "focus lost"), 1);
    EXPECT_GE(std::count(after.begin(), after.end(), "tick"), 5);
}

TEST_F(LoopTest, MinimisingIsNotALossOfFocus) {
    loop.Start();
    RunFor(0.1);
    // With the minimising, while minimised, and just before the restore.
    device.window.SetMinimised(true);
    device.window.LoseFocus();
    RunFor(1.0);
    device.window.LoseFocus();
    RunFor(1.0);
    device.window.LoseFocus();
    device.window.SetMinimised(false);
    RunFor(0.5);
    EXPECT_EQ(std::count(application.log.begin(), application.log.end(), "focus lost"), 0);
}

TEST_F(LoopTest, TicksRunWithoutReadingTheSizeOfAWindowWithoutArea) {
    loop.Start();
    device.window.SetHasArea(false);
    RunFor(0.2);
    EXPECT_GT(application.ticks, 0);
    // With no area the window's size is never read, yet ticks still run.
    EXPECT_EQ(device.window.SizeReads(), 0);
}

TEST_F(LoopTest, RunEndsWhenTheWindowCloses) {
    // The close request comes at 0.5 s of headless time, so Run makes about 15 ticks and ends with
    // OnStop.
    device.window.Schedule(0.5, [this] { device.window.RequestClose(); });
    loop.Run();
    EXPECT_NEAR(application.ticks, 15, 1);
    EXPECT_GE(device.clock.Seconds(), 0.5);
    EXPECT_EQ(application.log.back(), "stop");
}

}  // namespace
