#pragma once

#include <optional>

namespace platform {

class Application;
struct Device;

// Asks a running loop to end at its next pass; safe to call from a signal handler.
void RequestStop();
bool StopRequested();

// The fixed-rate loop: runs the application's ticks at its update rate (times
// its speed), and draws frames at the window's refresh rate: one after new
// ticks, and more between them while the last frame showed motion, each
// told its phase between the last two ticks by the wall clock. Without a
// refresh rate it draws one frame after the ticks that were due, at phase 1.
// Either way frames change no game: the ticks are the same at any frame rate.
// When late it runs at most kMaxCatchUpTicks ticks (times the speed) before a
// frame and then restarts the schedule from now. While the window is
// minimised it stops ticking and pauses the sound.
class Loop {
  public:
    static constexpr int kMaxCatchUpTicks = 7;

    Loop(const Device& device, Application& application);

    // OnStart, the first frame, then passes until the window closes or a
    // stop is requested, then OnStop.
    void Run();
    void Start();
    // One pass, then sleep until the next tick is due.
    void Step();
    // One pass without sleeping: events, minimise and restore, a loss of
    // focus, the due ticks and their frame. Answers how long to wait for
    // events before the next pass, or nothing when it may follow at once. A
    // host that calls back on its own schedule (the browser's frames) calls
    // this instead of Step.
    std::optional<double> Pass();
    bool Running() const;
    // Ticks run since Start.
    int Ticks() const { return ticks_; }

  private:
    void Tick();
    void Frame(float phase);
    // After the due ticks: draws the frame that is due, if any; answers how
    // long to wait for the next tick or frame.
    std::optional<double> Draw(double period);

    const Device& device_;
    Application& application_;
    double nextTick_ = 0;
    double nextFrame_ = 0;
    // Ticks ran since the last frame: there is something new to show.
    bool ticked_ = false;
    bool suspended_ = false;
    int ticks_ = 0;
};

}  // namespace platform
