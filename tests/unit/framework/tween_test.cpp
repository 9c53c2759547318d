/*
 * Drives a Tween from the test's game clock: At sets the clock and then calls Update, so each step
 * sees the time since the tween's start. The cases pin the cubic easing formulas to exact values
 * and cover the end of a run at t just past the duration, restarts, stop and start, a clock that
 * goes backwards, continuing from the current value, yoyo and loop runs and a zero duration. The
 * numbers give values exact in float, so EXPECT_EQ compares them directly.
 */
#include "framework/tween.h"

#include <gtest/gtest.h>

#include "headless_test.h"

namespace {

class TweenTest : public HeadlessTest {
  protected:
    void At(int ms) {
        SetGameTime(ms);
        tween.Update();
    }

    const TweenEquationCubic& cubic = TweenEquationCubic::Shared();
    Tween tween;
};

TEST_F(TweenTest, CubicEquations) {
    const struct {
        const char* what;
        const TweenEquationCall& call;
        float t, b, c, d, expected;
    } cases[] = {
        {"in, half way", *cubic.easeIn, 250, 580, -340, 500, 537.5f},
        {"in, at the end", *cubic.easeIn, 500, 580, -340, 500, 240},
        {"out, half way", *cubic.easeOut, 250, 0, 100, 500, 87.5f},
        {"out, at the start", *cubic.easeOut, 0, 10, 100, 500, 10},
        {"in-out, a quarter", *cubic.easeInOut, 125, 0, 100, 500, 6.25f},
        {"in-out, the midpoint", *cubic.easeInOut, 250, 400, -320, 500, 240},
        {"in-out, three quarters", *cubic.easeInOut, 375, 0, 100, 500, 93.75f},
    };
    for (const auto& c : cases) {
        // Compute takes elapsed time, begin, change and duration; for example ease-in at 250 of
        // 500 gives 580 + (-340) * 0.5^3 = 537.5, and in-out at 375 gives 50 * ((-0.5)^3 + 2) =
        // 93.75.
        EXPECT_EQ(c.call.Compute(c.t, c.b, c.c, c.d), c.expected) << c.what;
    }
}

TEST_F(TweenTest, RunsOnTheGameClockAndEndsExactlyOnTheFinish) {
    SetGameTime(1000);
    // Started at game time 1000, so each later At measures its time from there.
    tween.StartTween(580, 240, 500, cubic.easeIn);
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_EQ(tween.Value(), 580);
    At(1250);
    // 250 ms in: 580 - 340 * 0.125.
    EXPECT_EQ(tween.Value(), 537.5f);
    At(1500);  // t equal to the duration is not yet past it
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_EQ(tween.Value(), 240);
    EXPECT_EQ(tween.time, 500);
    // 1 ms past the duration the run ends, and the value stays on the finish.
    At(1501);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(tween.Value(), 240);
    At(9000);
    EXPECT_EQ(tween.Value(), 240) << "a stopped tween keeps its last value";
}

TEST_F(TweenTest, OneLateUpdateFinishesTheRun) {
    tween.StartTween(0, 10, 500, cubic.easeInOut);
    // Far past the 500 ms duration, one update is enough: it stops on the finish and clamps time
    // to the duration.
    At(5000);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(tween.Value(), 10);
    EXPECT_EQ(tween.time, 500);
}

TEST_F(TweenTest, StartTweenWhileRunningRestartsFromTheNewBegin) {
    tween.StartTween(0, 100, 500, cubic.easeIn);
    At(400);
    // Restarts from 50 at game time 400; at 700, 300 ms in, the 200 ms run is over and sits on 60.
    tween.StartTween(50, 60, 200, nullptr);
    EXPECT_EQ(tween.Value(), 50);
    EXPECT_EQ(tween.equation, cubic.easeIn) << "a null call keeps the equation";
    At(700);
    EXPECT_EQ(tween.Value(), 60);
}

TEST_F(TweenTest, StopThenStartRewindsToTheBegin) {
    tween.StartTween(0, 100, 500, cubic.easeIn);
    At(250);
    tween.Stop();
    At(300);
    // 250 ms of ease-in toward 100: 100 * 0.5^3.
    EXPECT_EQ(tween.Value(), 12.5f) << "stopping keeps the value where it was";
    // Start rewinds to the begin value and takes the current game time, 300, as the new start.
    tween.Start();
    EXPECT_EQ(tween.Value(), 0);
    EXPECT_EQ(tween.startTime, 300);
}

TEST_F(TweenTest, ClockGoingBackwardsRestartsTheRun) {
    SetGameTime(1000);
    tween.StartTween(0, 100, 500, cubic.easeIn);
    // The clock reads 900, before the start at 1000, so the run starts over from 900 with no time
    // elapsed.
    At(900);
    EXPECT_EQ(tween.time, 0);
    EXPECT_EQ(tween.startTime, 900);
    EXPECT_EQ(tween.Value(), 0);
}

TEST_F(TweenTest, ContinueTo) {
    tween.StartTween(0, 100, 500, cubic.easeIn);
    At(250);
    // Continues from the current value 12.5 toward 0 over 1000 ms, starting from the current time.
    tween.ContinueTo(0, 1000);
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_EQ(tween.begin, 12.5f);
    EXPECT_EQ(tween.change, -12.5f);
    EXPECT_EQ(tween.duration, 1000);
    EXPECT_EQ(tween.startTime, 250);
    At(1251);
    EXPECT_EQ(tween.Value(), 0);

    tween.StartTween(0, 100, 500, cubic.easeIn);
    At(1752);
    // A zero duration here keeps the previous 500 and restarts the stopped tween from its value of
    // 100.
    tween.ContinueTo(40, 0);
    EXPECT_TRUE(tween.IsRunning()) << "a stopped tween starts again";
    EXPECT_EQ(tween.duration, 500);
    EXPECT_EQ(tween.Value(), 100);
    tween.ContinueTo(80, -1);
    EXPECT_FALSE(tween.IsRunning()) << "no time left: stops where it is";
    EXPECT_EQ(tween.Value(), 100);
}

TEST_F(TweenTest, YoyoRunsThereAndBackOnce) {
    tween.yoyo = true;
    tween.StartTween(0, 100, 100, cubic.easeIn);
    At(101);
    EXPECT_EQ(tween.count, 1);
    EXPECT_EQ(tween.Value(), 100);
    EXPECT_TRUE(tween.IsRunning());
    At(151);
    // The way back starts at 101 with begin 100 and change -100; 50 ms in: 100 - 100 * 0.125.
    EXPECT_EQ(tween.Value(), 87.5f);
    At(202);
    EXPECT_EQ(tween.count, 2);
    EXPECT_EQ(tween.Value(), 0);
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(TweenTest, LoopRestartsAndKeepsItsLastValueUntilTheNextStep) {
    tween.loop = true;
    tween.StartTween(0, 100, 100, cubic.easeIn);
    At(90);
    const float before = tween.Value();
    At(101);
    EXPECT_EQ(tween.count, 1);
    EXPECT_EQ(tween.time, 0);
    EXPECT_EQ(tween.startTime, 101);
    // The loop restarts its clock at 101, but the value is not recomputed until the next update.
    EXPECT_EQ(tween.Value(), before);
    At(151);
    // 50 ms into the new lap: 100 * 0.125.
    EXPECT_EQ(tween.Value(), 12.5f);
    EXPECT_TRUE(tween.IsRunning());
}

TEST_F(TweenTest, ZeroDurationSitsOnTheFinish) {
    // With no duration, Value is already the finish before any update.
    tween.StartTween(3, 7, 0, cubic.easeInOut);
    EXPECT_EQ(tween.Value(), 7);
    At(1);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(tween.Value(), 7);
}

}  // namespace
