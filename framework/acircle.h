#pragma once

#include "framework/aobject2d.h"

// A circle held by its centre (x, y).
class ACircle : public AObject2d {
  public:
    ACircle() = default;
    ACircle(float x, float y, float radius) : AObject2d(x, y), radius(radius) {}

    float radius = 0;
};
