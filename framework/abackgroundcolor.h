#pragma once

#include "framework/adrawable.h"

// A map's background colour: its area filled with one colour (0..255 a
// channel) at the drawable's opacity, behind everything of the map.
class ABackgroundColor : public ADrawable {
  public:
    ABackgroundColor(float left, float top, float width, float height, int red, int green,
                     int blue);

    void Render(ACamera* camera) override;

    int red = 0;
    int green = 0;
    int blue = 0;
};
