/*
 * Rasterises vector shapes into an Image. Each shape function returns a bounding box and an inside
 * test held in a lambda. Minus and Intersect only combine those tests, and nothing is drawn until
 * Fill walks the box, samples the test several times per pixel and blends a shader colour by the
 * covered share. Outline works afterwards on the finished picture.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Samples per pixel side, so coverage moves in steps of 1/16: a shape over the left half of a
// pixel hits 8 samples and blends at 0.5.
constexpr int kSamples = 4;

// t is p projected onto the segment and clamped to its ends. For a=(0,0), b=(10,0), p=(15,3),
// t=1.5 clamps to 1, so the distance is measured to (10,0), about 5.83. A zero-length segment
// measures to a.
double SegmentDistance(Point p, Point a, Point b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    double ex = a.x + dx * t - p.x;
    double ey = a.y + dy * t - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Shape Rect(double x0, double y0, double x1, double y1) {
    return {x0, y0, x1, y1,
            [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }};
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius) {
    return {x0, y0, x1, y1, [=](double x, double y) {
                if (x < x0 || x >= x1 || y < y0 || y >= y1) {
                    return false;
                }
                // A point is kept if it lies within radius of the box shrunk by radius. With a
                // 0..10 box and radius 4, (0.5, 0.5) is compared with (4, 4): 24.5 exceeds 16, so
                // the corner is cut.
                double cx = std::clamp(x, x0 + radius, x1 - radius);
                double cy = std::clamp(y, y0 + radius, y1 - radius);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            }};
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
    return {cx - rx, cy - ry, cx + rx, cy + ry, [=](double x, double y) {
                double u = (x - cx) / rx;
                double v = (y - cy) / ry;
                return u * u + v * v <= 1.0;
            }};
}

Shape Polygon(std::vector<Point> points) {
    // The box starts inverted so the first point sets every edge.
    Shape s{1e9, 1e9, -1e9, -1e9, nullptr};
    for (const Point& p : points) {
        s.x0 = std::min(s.x0, p.x);
        s.y0 = std::min(s.y0, p.y);
        s.x1 = std::max(s.x1, p.x);
        s.y1 = std::max(s.y1, p.y);
    }
    // Even-odd test: each edge that straddles y and crosses it to the right of x flips the result.
    s.inside = [pts = std::move(points)](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
                in = !in;
            }
        }
        return in;
    };
    return s;
}

Shape Capsule(Point a, Point b, double radius) {
    return {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
            std::max(a.y, b.y) + radius, [=](double x, double y) {
                return SegmentDistance({x, y}, a, b) <= radius;
            }};
}

Shape Minus(Shape a, Shape b) {
    auto ia = a.inside;
    auto ib = b.inside;
    a.inside = [ia, ib](double x, double y) { return ia(x, y) && !ib(x, y); };
    return a;
}

// If the boxes do not overlap, this box is inverted and Fill visits no pixels.
Shape Intersect(Shape a, Shape b) {
    Shape s{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1),
            nullptr};
    auto ia = a.inside;
    auto ib = b.inside;
    s.inside = [ia, ib](double x, double y) { return ia(x, y) && ib(x, y); };
    return s;
}

void Fill(Image& img, const Shape& shape, const Color& color) {
    Fill(img, shape, [&color](double, double) { return color; });
}

void Fill(Image& img, const Shape& shape, const Shader& shader) {
    // The range runs one pixel past the rounded-up right and bottom edges, and clamping cuts off
    // shapes that reach outside the image.
    int px0 = std::max(0, static_cast<int>(std::floor(shape.x0)));
    int py0 = std::max(0, static_cast<int>(std::floor(shape.y0)));
    int px1 = std::min(img.Width(), static_cast<int>(std::ceil(shape.x1)) + 1);
    int py1 = std::min(img.Height(), static_cast<int>(std::ceil(shape.y1)) + 1);
    for (int py = py0; py < py1; ++py) {
        for (int px = px0; px < px1; ++px) {
            if (!img.InClip(px, py)) {
                continue;
            }
            int hits = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    hits += shape.inside(px + (i + 0.5) / kSamples, py + (j + 0.5) / kSamples);
                }
            }
            if (hits > 0) {
                img.Blend(px, py, shader(px + 0.5, py + 0.5),
                          hits / static_cast<double>(kSamples * kSamples));
            }
        }
    }
}

void Outline(Image& img, const Color& color, int width) {
    // Reads come from this copy so that line pixels already written cannot widen the line further.
    Image source = img;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            double around = 0;
            for (int dy = -width; dy <= width; ++dy) {
                for (int dx = -width; dx <= width; ++dx) {
                    int sx = x + dx;
                    int sy = y + dy;
                    // Width 2 drops the four far diagonal offsets to round the neighbourhood;
                    // width 1 keeps all nine.
                    bool corner = std::abs(dx) == width && std::abs(dy) == width && width > 1;
                    if (corner || sx < 0 || sy < 0 || sx >= img.Width() || sy >= img.Height()) {
                        continue;
                    }
                    around = std::max(around, source.Pixel(sx, sy)[3] / 255.0);
                }
            }
            Color under = WithAlpha(color, color.a * around);
            // The line goes behind the picture, so it only shows where the picture is not opaque.
            Color over = source.Get(x, y);
            // Clearing first lets the two blends rebuild the pixel with the line beneath the
            // original.
            img.Set(x, y, {0, 0, 0, 0});
            img.Blend(x, y, under);
            img.Blend(x, y, over);
        }
    }
}

}  // namespace assetgen
