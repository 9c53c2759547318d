#pragma once

#include <memory>

#include "framework/arectangle.h"

// A moving rectangle that a layer pushes out of its obstacles. With an owner,
// x and y are an offset from the owner and a push moves the owner; the owner
// is not kept alive by its collision box.
class ACollisionRectangle : public ARectangle {
  public:
    void Init(float px, float py, float halfW, float halfH, std::weak_ptr<AObject2d> owner);

    bool colliding = false;
    std::weak_ptr<AObject2d> owner;
};
