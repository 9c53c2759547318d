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

    // Where its layer last found it clear of every obstacle, and the layer's
    // obstacles then: a box that is still there is still clear, and its
    // resolution is skipped. Kept by the layer.
    struct Settled {
        float x = 0, y = 0, halfWidth = 0, halfHeight = 0;
        int obstacles = -1;  // none yet
        bool operator==(const Settled&) const = default;
    };
    Settled settled;
};
