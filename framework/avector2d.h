#pragma once

#include "framework/aobject2d.h"

// A point or a direction.
class AVector2d : public AObject2d {
  public:
    using AObject2d::AObject2d;
};
