#pragma once

namespace platform {

// The hooks the fixed-rate loop calls. The program's application object derives
// from this and overrides what it needs; every hook does nothing by default.
class Application {
  public:
    virtual ~Application() = default;

    virtual void OnStart() {}
    // The loop ended (the window closed, or a stop was requested).
    virtual void OnStop() {}
    virtual void OnTick() {}
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void OnFrame() {}
    virtual void OnLoadingFrame() {}
    // The window lost the keyboard focus while running (not by being
    // minimised): the player switched to another window.
    virtual void OnFocusLost() {}

    // Ticks per second the loop should run; 0 means no ticks, frames only on events.
    void SetUpdateRate(int ticksPerSecond) {
        updateRate_ = ticksPerSecond > 0 ? ticksPerSecond : 0;
    }
    int UpdateRate() const { return updateRate_; }
    // Runs the ticks that many times as often (a replay played fast) while
    // each still stands for 1 / UpdateRate() of the game's time; 1 or more.
    void SetSpeed(int factor) { speed_ = factor > 1 ? factor : 1; }
    int Speed() const { return speed_; }

  private:
    int updateRate_ = 0;
    int speed_ = 1;
};

}  // namespace platform
