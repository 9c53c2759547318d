#pragma once

#include <functional>
#include <map>
#include <utility>

#include "platform/window.h"

namespace platform::headless {

class Clock;

// A window without a screen. Waiting moves the manual clock forward, so the
// real loop runs at full speed and deterministically. Scripted events run when
// the clock reaches their time, as the real window would deliver input.
class Window : public platform::Window {
  public:
    explicit Window(Clock& clock) : clock_(clock) {}

    bool ShouldClose() const override { return closed_; }
    void RequestClose() override { closed_ = true; }
    void PollEvents() override;
    void WaitEvents(double timeoutSeconds) override;
    bool IsMinimised() const override { return minimised_; }
    bool RefreshSize() override;
    // Counts the frame and takes the frame time, when one is set, off the
    // manual clock.
    void Present() override;
    // 0 unless set: a frame after each tick, as the game was drawn before it
    // drew between ticks.
    int RefreshRate() const override { return refreshRate_; }
    void SetRefreshRate(int framesPerSecond) { refreshRate_ = framesPerSecond; }

    void SetMinimised(bool minimised) { minimised_ = minimised; }
    void SetHasArea(bool hasArea) { hasArea_ = hasArea; }
    // The player switches to another window.
    void LoseFocus() { ReportFocusLoss(); }
    // Another window uncovers this one, which must show its picture again.
    void Expose() { RequestRedraw(); }
    // Frames put on screen so far.
    int Presents() const { return presents_; }
    // Runs `event` during the first event delivery at or after `atSeconds`.
    void Schedule(double atSeconds, std::function<void()> event);
    // Every frame then takes the seconds `frameTime` answers, as a slow or
    // unsteady screen would, so that the loop falls behind and catches up.
    void SetFrameTime(std::function<double()> frameTime) { frameTime_ = std::move(frameTime); }

    int SizeReads() const { return sizeReads_; }
    double WaitedSeconds() const { return waited_; }

  private:
    Clock& clock_;
    std::multimap<double, std::function<void()>> events_;
    std::function<double()> frameTime_;
    bool closed_ = false;
    bool minimised_ = false;
    bool hasArea_ = true;
    int sizeReads_ = 0;
    int presents_ = 0;
    int refreshRate_ = 0;
    double waited_ = 0;
};

}  // namespace platform::headless
