#pragma once

namespace platform {

// A point on the canvas, or in a picture's own pixels.
struct Point {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// A 2D affine transform: x' = ix * x + jx * y + tx, y' = iy * x + jy * y + ty.
struct Matrix {
    float ix = 1, iy = 0, jx = 0, jy = 1, tx = 0, ty = 0;

    // The transform that applies `local` first and then this one.
    Matrix Compose(const Matrix& local) const;
    float X(float x, float y) const { return ix * x + jx * y + tx; }
    float Y(float x, float y) const { return iy * x + jy * y + ty; }
};

}  // namespace platform
