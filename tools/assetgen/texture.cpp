/*
 * Helpers for textures that repeat every kTile pixels: a tile-local coordinate, a grain shader
 * whose noise wraps at tile edges, a top-left light factor for round things, and a shape whose
 * edge is displaced by noise.
 */
#include "texture.h"

#include <algorithm>
#include <cmath>

#include "citylayout.h"
#include "noise.h"

namespace assetgen {

int TileLocal(double v) {
    int i = static_cast<int>(std::floor(v));
    // Adding kTile before the second modulo keeps negative coordinates in range: -1 maps to kTile
    // - 1.
    return ((i % kTile) + kTile) % kTile;
}

Shader Grain(const Color& base, double blotch, double grain, uint32_t seed, double cell) {
    // The noise period, in cells, is the tile width over the cell size, so blotches wrap at tile
    // edges.
    int period = static_cast<int>(kTile / cell);
    return [=](double x, double y) {
        double n = ValueNoise(x, y, cell, period, seed) - 0.5;
        double g = Hash01(TileLocal(x), TileLocal(y), seed + 1) - 0.5;
        return Shade(base, 1.0 + n * blotch + g * grain);
    };
}

double RoundLight(double x, double y, double cx, double cy, double r) {
    double t = ((x - cx) * 0.6 + (y - cy) * 0.8) / r;
    // t grows toward the lower right: at t = -1 the factor is 1.15, at t = 1 it is 0.45, clamped
    // to 0.6.
    return std::clamp(1.15 - 0.35 * (t + 1.0), 0.6, 1.2);
}

Shape Rough(const Shape& shape, double amount, uint32_t seed) {
    Shape s = shape;
    auto inside = shape.inside;
    s.inside = [=](double x, double y) {
        double dx = (ValueNoise(x, y, 6, kTile / 6, seed) - 0.5) * 2 * amount;
        double dy = (ValueNoise(x, y, 6, kTile / 6, seed + 9) - 0.5) * 2 * amount;
        return inside(x + dx, y + dy);
    };
    // Bounds grow by amount because the displaced edge can reach that far.
    s.x0 -= amount;
    s.y0 -= amount;
    s.x1 += amount;
    s.y1 += amount;
    return s;
}

}  // namespace assetgen
