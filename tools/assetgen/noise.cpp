/*
 * Produces deterministic pseudo-random values. Hash mixes integer coordinates and a seed into 32
 * bits. Hash01 scales a hash to [0, 1), and ValueNoise blends four such lattice values. Rng
 * advances a linear congruential state and passes each step through Hash.
 */
#include "noise.h"

#include <cmath>

namespace assetgen {

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
                 static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double Hash01(int x, int y, uint32_t seed) {
    // Keeps the top 24 bits and divides by 2^24, giving values in [0, 1) that a double holds
    // exactly.
    return (Hash(x, y, seed) >> 8) / 16777216.0;
}

double ValueNoise(double x, double y, double cell, int period, uint32_t seed) {
    double fx = x / cell;
    double fy = y / cell;
    int ix = static_cast<int>(std::floor(fx));
    int iy = static_cast<int>(std::floor(fy));
    double tx = fx - ix;
    double ty = fy - iy;
    // Lattice coordinates wrap modulo period, negatives included, so -1 with period 8 becomes 7
    // and the noise repeats every period cells.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    auto at = [&](int dx, int dy) { return Hash01(wrap(ix + dx), wrap(iy + dy), seed); };
    // The smoothstep weight 3t² − 2t³ gives the blend zero slope at lattice points, so cells join
    // without creases.
    double sx = tx * tx * (3 - 2 * tx);
    double sy = ty * ty * (3 - 2 * ty);
    double top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    double bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

uint32_t Rng::Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return Hash(static_cast<int>(state_), 0, 7);
}

double Rng::Uniform() {
    return (Next() >> 8) / 16777216.0;
}

int Rng::Below(int n) {
    // Uniform stays below 1, so for positive n the result lies in 0..n-1.
    return static_cast<int>(Uniform() * n);
}

double Rng::Range(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}

}  // namespace assetgen
