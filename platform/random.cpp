#include "platform/random.h"

namespace platform {
namespace {
std::uint32_t seed = 1234;
}

void SeedRandom(std::uint32_t newSeed) {
    seed = newSeed;
}

std::uint32_t RandomSeed() {
    return seed;
}

float Random() {
    seed = seed * 1664525u + 1013904223u;
    // 24 bits fit a float exactly, so the draw is exact and below 1.
    return static_cast<float>(seed >> 8) / 16777216.0f;
}

float Random(float range) {
    return Random() * range;
}

float Random(float low, float high) {
    return low + Random() * (high - low);
}

int RandomBelow(int bound) {
    return static_cast<int>(Random(static_cast<float>(bound)));
}

}  // namespace platform
