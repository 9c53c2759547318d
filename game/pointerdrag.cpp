#include "game/pointerdrag.h"

#include <cmath>

AVector2d PointerDrag::Update(bool down, bool pressed, float x, float y) {
    began_ = false;
    if (pressed) {
        held_ = true;
        dragging_ = false;
        start_ = AVector2d(x, y);
        // Until it drags, the drag's first stretch starts where it went down.
        last_ = start_;
    }
    if (!held_) {
        dragging_ = false;
        return {};
    }
    if (!dragging_ && std::hypot(x - start_.x, y - start_.y) > kSlop) {
        dragging_ = true;
        began_ = true;
    }
    // The tick that sees the release still takes the last stretch.
    held_ = down;
    if (!dragging_) {
        return {};
    }
    const AVector2d moved(x - last_.x, y - last_.y);
    last_ = AVector2d(x, y);
    return moved;
}
