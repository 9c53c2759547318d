/*
 * Steps the game clock by whole milliseconds per tick, carrying each division's remainder into the
 * next tick.
 */
#include "platform/gameclock.h"

namespace platform {

void GameClock::Tick(int ticksPerSecond) {
    if (ticksPerSecond <= 0) {
        return;
    }
    // At 30 ticks per second: 1000/30 gives 33 with 10 carried, then 1010 gives 33 with 20
    // carried, then 1020 gives 34 with nothing left.
    remainder_ += 1000;
    millisecs_ += remainder_ / ticksPerSecond;
    remainder_ %= ticksPerSecond;
}

void GameClock::Restart() {
    millisecs_ = 0;
    remainder_ = 0;
}

}  // namespace platform
