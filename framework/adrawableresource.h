#pragma once

// What a drawable actually draws: a picture or one cell of an atlas.
class ADrawableResource {
  public:
    virtual ~ADrawableResource() = default;

    // Centred on the screen point, turned by `rotation` degrees, at scale 1.
    virtual void Draw(float x, float y, float rotation) = 0;
    // Size of the whole underlying picture.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};
