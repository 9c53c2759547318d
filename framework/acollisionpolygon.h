#pragma once

#include <memory>

#include "framework/apolygon.h"

// A polygon collider; like ACollisionRectangle, its position is an offset
// from an owner it does not keep alive.
class ACollisionPolygon : public APolygon {
  public:
    std::weak_ptr<AObject2d> owner;
    bool colliding = false;
};
