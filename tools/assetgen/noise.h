#pragma once

#include <cstdint>

namespace assetgen {

// Integer hash of a lattice point: the base of every texture, so pictures never depend on
// the standard library's random engines.
uint32_t Hash(int x, int y, uint32_t seed);
double Hash01(int x, int y, uint32_t seed);

// Smooth value noise in 0..1 on a lattice of cell pixels that repeats every period cells,
// so that textures drawn with a period of one tile repeat from tile to tile.
double ValueNoise(double x, double y, double cell, int period, uint32_t seed);

// A small deterministic generator for layout choices.
class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed) {}
    uint32_t Next();
    double Uniform();
    int Below(int n);
    double Range(double lo, double hi);

  private:
    uint32_t state_;
};

}  // namespace assetgen
