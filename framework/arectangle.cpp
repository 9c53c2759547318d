/*
 * Converts the centre-and-half-extent form to edges and back; a corner at (10, 20) with size 30 x
 * 40 gives centre (25, 40).
 */
#include "framework/arectangle.h"

float ARectangle::Left() const {
    return x - halfWidth;
}

float ARectangle::Right() const {
    return x + halfWidth;
}

float ARectangle::Top() const {
    return y - halfHeight;
}

float ARectangle::Bottom() const {
    return y + halfHeight;
}

void ARectangle::InitFromCorner(float left, float top, float width, float height) {
    halfWidth = width * 0.5f;
    halfHeight = height * 0.5f;
    x = left + halfWidth;
    y = top + halfHeight;
}
