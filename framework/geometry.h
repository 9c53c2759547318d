#pragma once

#include "framework/acircle.h"
#include "framework/apolygon.h"
#include "framework/arectangle.h"

// Tests between shapes, in 32-bit floats throughout. A push function writes
// into `out` the displacement that separates the shape it names from the
// other along the axis of least overlap, or (0, 0) when they do not overlap;
// negate it for the push of the other shape.

float Distance(float x1, float y1, float x2, float y2);
float VectorLength(const AObject2d& v);
// Leaves a zero-length vector as it is, having no direction to keep.
void Normalize(AObject2d& v);
float Sign(float value);

// Strict: rectangles that only touch do not overlap.
bool RectanglesOverlap(const ARectangle& a, const ARectangle& b);
// The edges belong to the rectangle.
bool PointInRectangle(float px, float py, const ARectangle& r);

// Push for `moving`; equal overlaps push vertically.
bool CollideRectangles(const ARectangle& fixed, const ARectangle& moving, AObject2d& out);
// Push for `a`.
bool CollidePolygons(const APolygon& a, const APolygon& b, AObject2d& out);
// Push for `r`.
bool CollidePolygonRectangle(const APolygon& p, const ARectangle& r, AObject2d& out);
// Push for `c`.
bool CollideCircleRectangle(AObject2d& out, const ACircle& c, const ARectangle& r);
// Push for `a`. Coincident centres overlap but give no push, having no direction.
bool CollideCircles(const ACircle& a, AObject2d& out, const ACircle& b);
// Push for `c`.
bool CollideCirclePolygon(AObject2d& out, const APolygon& p, const ACircle& c);
