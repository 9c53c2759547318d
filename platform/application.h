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

    // Ticks run so far, the one running included; the loop counts them, so
    // that what changed in the last tick is told apart from older changes.
    int TickCount() const { return tickCount_; }
    void SetTickCount(int count) { tickCount_ = count; }
    // For the frame being drawn: how far the wall clock has gone from the
    // last tick toward the next, 0 to 1. A frame between two ticks shows
    // what moved in the last one that far from where the tick found it to
    // where it left it; at 1 (a frame per tick) everything is where it is.
    // Pixels only: nothing that decides the game reads a drawn place.
    float FramePhase() const { return framePhase_; }
    void SetFramePhase(float phase) { framePhase_ = phase; }
    // Whether the last frame showed something between two ticks' places, so
    // that a frame at another phase would differ: only then does the loop
    // draw frames between ticks.
    virtual bool FrameMoves() const { return false; }

  private:
    int updateRate_ = 0;
    int speed_ = 1;
    int tickCount_ = 0;
    float framePhase_ = 1;
};

}  // namespace platform
