#pragma once

// A point in world pixels; the base of every shape. Shapes are shared
// reference objects, so copying one's place into another is explicit.
class AObject2d {
  public:
    AObject2d() = default;
    AObject2d(float x, float y) : x(x), y(y) {}
    virtual ~AObject2d() = default;

    virtual void Copy(const AObject2d& other);

    float x = 0;
    float y = 0;
};
