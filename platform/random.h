#pragma once

#include <cstdint>

namespace platform {

// The one process-wide generator: a 32-bit linear congruential sequence whose
// draws are reproducible from the seed. Games and tests depend on its exact
// sequence, so the arithmetic below must not change.
void SeedRandom(std::uint32_t seed);
std::uint32_t RandomSeed();

// One draw in [0, 1).
float Random();
// A draw scaled to [0, range).
float Random(float range);
// A draw scaled to [low, high).
float Random(float low, float high);
// An integer below `bound` (from 0): the draw scaled to the bound and
// truncated, so each value is equally likely.
int RandomBelow(int bound);

}  // namespace platform
