#pragma once

#include "framework/avector2d.h"

// Tells a drag from a click or tap: a press of the pointer becomes a drag
// once it has moved far enough from where it went down, and from then on
// until it is let go the drag follows the pointer's movement tick by tick.
class PointerDrag {
  public:
    // How far a press may wander and still be a click or a tap, in pixels.
    static constexpr float kSlop = 10;

    // Once per tick with the pointer's state: held, pressed since the last
    // tick, and where it is. Answers how far the pointer moved since the
    // last tick while it drags (from where it went down, on the tick the
    // drag begins); nothing otherwise.
    AVector2d Update(bool down, bool pressed, float x, float y);
    // The press became a drag on this tick.
    bool Began() const { return began_; }
    bool Dragging() const { return dragging_; }

  private:
    bool held_ = false;
    bool dragging_ = false;
    bool began_ = false;
    AVector2d start_;
    AVector2d last_;
};
