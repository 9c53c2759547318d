#pragma once

namespace platform {

// The game's time, apart from the wall clock: it moves only when the game
// steps, by the step's fixed milliseconds, so everything that reads it (the
// villain's cool-down, timers, tweens, animations) does the same at any frame
// rate, and a game is a function of its seed, its map and its input by tick.
class GameClock {
  public:
    int Millisecs() const { return millisecs_; }

    // One tick of a loop running `ticksPerSecond`: 1000 / rate milliseconds,
    // with the remainders carried, so that 30 ticks make exactly one second
    // (33, 33 and 34 ms). Nothing when the rate is not positive.
    void Tick(int ticksPerSecond);
    void Advance(int ms) { millisecs_ += ms; }
    // Back to 0, so that a game's ticks see the same steps whenever it starts.
    void Restart();

  private:
    int millisecs_ = 0;
    int remainder_ = 0;
};

}  // namespace platform
