#pragma once

#include <functional>
#include <vector>

#include "image.h"

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};

// A region of the plane: its bounding box and an inside test.
struct Shape {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::function<bool(double, double)> inside;
};

Shape Rect(double x0, double y0, double x1, double y1);
Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Polygon(std::vector<Point> points);
// A thick line segment with round ends.
Shape Capsule(Point a, Point b, double radius);
Shape Minus(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);

using Shader = std::function<Color(double x, double y)>;

// Anti-aliased fill: each pixel is covered by the share of its 4 x 4 samples inside the shape.
void Fill(Image& img, const Shape& shape, const Color& color);
void Fill(Image& img, const Shape& shape, const Shader& shader);

// Surrounds every opaque area with a line of the given colour and width (1 or 2 pixels).
void Outline(Image& img, const Color& color, int width = 1);

}  // namespace assetgen
