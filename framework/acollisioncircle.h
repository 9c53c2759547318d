#pragma once

#include <memory>

#include "framework/acircle.h"

// A circle collider; like ACollisionRectangle, its position is an offset from
// an owner it does not keep alive.
class ACollisionCircle : public ACircle {
  public:
    std::weak_ptr<AObject2d> owner;
    bool colliding = false;
};
