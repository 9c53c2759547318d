#pragma once

#include "framework/aobject2d.h"

// An axis-aligned rectangle held by its centre (x, y) and half extents, so
// that a drawable's position is the middle of what it shows.
class ARectangle : public AObject2d {
  public:
    ARectangle() = default;
    ARectangle(float x, float y, float halfWidth, float halfHeight)
        : AObject2d(x, y), halfWidth(halfWidth), halfHeight(halfHeight) {}

    virtual float Left() const;
    virtual float Right() const;
    virtual float Top() const;
    virtual float Bottom() const;

    // Places the rectangle from a top-left corner and a size, as map files give them.
    void InitFromCorner(float left, float top, float width, float height);

    float halfWidth = 0;
    float halfHeight = 0;
};
