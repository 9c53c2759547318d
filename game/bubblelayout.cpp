/*
 * Place and PlaceIfFree ask NearestFree, which first tries a grid of offsets around the wanted
 * spot in quarter-size steps. It clamps each one with Inside and keeps the nearest that Free finds
 * clear of every rectangle in taken_. Failing that, it scans the whole area on the same step grid.
 * Avoided and placed rectangles pile up in taken_, so the order of calls decides who gets a spot.
 */
#include "game/bubblelayout.h"

#include <algorithm>
#include <cmath>

#include "framework/geometry.h"

namespace {

// How far a bubble is tried away from where it wants to be, in quarters of
// its size each way.
constexpr int kQuartersAcross = 6;
// With steps of a quarter width and height, these reach 1.5 widths sideways and 3 heights up or
// down: 13 by 25 tries.
constexpr int kQuartersUpDown = 12;

}  // namespace

// Min and then max: when the rect is wider than the area, the max wins and its left edge meets the
// area's. With Left 0, Right 100 and halfWidth 10, x 95 becomes 90.
ARectangle BubbleLayout::Inside(ARectangle rect) const {
    rect.x =
        std::max(std::min(rect.x, area_.Right() - rect.halfWidth), area_.Left() + rect.halfWidth);
    rect.y =
        std::max(std::min(rect.y, area_.Bottom() - rect.halfHeight), area_.Top() + rect.halfHeight);
    return rect;
}

bool BubbleLayout::Free(const ARectangle& rect) const {
    return std::none_of(taken_.begin(), taken_.end(), [&rect](const ARectangle& other) {
        return RectanglesOverlap(rect, other);
    });
}

std::optional<ARectangle> BubbleLayout::NearestFree(const ARectangle& wanted) const {
    std::optional<ARectangle> best;
    float bestDistance = 0;
    const float stepX = wanted.halfWidth / 2;
    const float stepY = wanted.halfHeight / 2;
    for (int across = -kQuartersAcross; across <= kQuartersAcross; ++across) {
        for (int upDown = -kQuartersUpDown; upDown <= kQuartersUpDown; ++upDown) {
            ARectangle candidate = wanted;
            candidate.x += static_cast<float>(across) * stepX;
            candidate.y += static_cast<float>(upDown) * stepY;
            candidate = Inside(candidate);
            // Measured after clamping, so a try pushed back inside counts where it really lands.
            const float distance = std::hypot(candidate.x - wanted.x, candidate.y - wanted.y);
            // Strict less-than: on a tie the earlier try stays.
            if ((!best || distance < bestDistance) && Free(candidate)) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    if (best) {
        return best;
    }
    // Crowded near the speaker: anywhere in the area, the nearest free place.
    for (float y = area_.Top() + wanted.halfHeight; y <= area_.Bottom() - wanted.halfHeight;
         y += stepY) {
        for (float x = area_.Left() + wanted.halfWidth; x <= area_.Right() - wanted.halfWidth;
             x += stepX) {
            const ARectangle candidate(x, y, wanted.halfWidth, wanted.halfHeight);
            const float distance = std::hypot(x - wanted.x, y - wanted.y);
            if ((!best || distance < bestDistance) && Free(candidate)) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    return best;
}

ARectangle BubbleLayout::Place(const ARectangle& wanted) {
    // Even the overlapping fallback is taken, so later bubbles keep off it.
    const ARectangle place = NearestFree(wanted).value_or(Inside(wanted));
    taken_.push_back(place);
    return place;
}

std::optional<ARectangle> BubbleLayout::PlaceIfFree(const ARectangle& wanted) {
    const std::optional<ARectangle> place = NearestFree(wanted);
    if (place) {
        taken_.push_back(*place);
    }
    return place;
}
