#pragma once

#include <optional>
#include <vector>

#include "framework/arectangle.h"

// Places speech bubbles on the screen one after another: each stays whole
// inside an area and, where the area leaves room, off the bubbles placed
// before it and off whatever else it is told to avoid (the speakers), as
// near as it can to where it wants to be.
class BubbleLayout {
  public:
    explicit BubbleLayout(const ARectangle& area) : area_(area) {}

    // Bubbles placed later keep off `rect`.
    void Avoid(const ARectangle& rect) { taken_.push_back(rect); }
    // Where a bubble of the size of `wanted` goes: the free place nearest
    // `wanted` inside the area or, when nothing is free, `wanted` moved
    // inside it. That place is then taken.
    ARectangle Place(const ARectangle& wanted);
    // As Place, for a line that can wait: nothing, and nothing taken, when
    // no place is free.
    std::optional<ARectangle> PlaceIfFree(const ARectangle& wanted);

  private:
    // The free place nearest `wanted`, if there is one.
    std::optional<ARectangle> NearestFree(const ARectangle& wanted) const;
    // `rect` moved the least that brings it whole inside the area (its
    // top-left corner when it is larger).
    ARectangle Inside(ARectangle rect) const;
    bool Free(const ARectangle& rect) const;

    ARectangle area_;
    std::vector<ARectangle> taken_;
};
