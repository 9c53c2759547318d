#pragma once

#include <cstdint>

#include "paint.h"

namespace assetgen {

// Position inside the tile grid, so that textures repeat exactly from tile to tile and equal
// tiles come out byte-identical (the tile set keeps one copy of each).
int TileLocal(double v);

// Base colour varied by soft blotches and fine grain.
Shader Grain(const Color& base, double blotch, double grain, uint32_t seed, double cell = 8.0);

// Light from the top left: brightness of a round thing at (x, y) with centre c and radius r.
double RoundLight(double x, double y, double cx, double cy, double r);

// A shape whose edge is roughened by up to `amount` pixels, for leaves and bushes.
Shape Rough(const Shape& shape, double amount, uint32_t seed);

}  // namespace assetgen
