#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace assetgen {

constexpr int kTile = 48;

enum class Ground : uint8_t { Road, Sidewalk, Grass, Path, Plaza, Water };

enum class RoofStyle : uint8_t { Gable, Hip, Flat, Solar };

struct Building {
    IntRect cells;  // the lot, in cells
    RoofStyle roof = RoofStyle::Gable;
    int palette = 0;      // roof colours
    int wall = 0;         // wall colours
    bool facade = false;  // the bottom row shows the front wall
    bool shop = false;    // a shop front with an awning instead of house windows
    uint32_t seed = 0;
};

enum class TreeKind : uint8_t { Oak, Pine, Birch, Blossom, Autumn };

struct Tree {
    int x = 0, y = 0;
    TreeKind kind = TreeKind::Oak;
    bool planter = false;  // stands in a stone box on paving
    int variant = 0;       // 0..2: small shifts and a mirrored crown, so woods look less regular
};

enum class Decor : uint8_t { Manhole, Drain, Flowers, Leaves, Litter, Puddle };

struct Decoration {
    int x = 0, y = 0;
    Decor kind = Decor::Manhole;
};

// The city as a grid of cells: what the ground is, what blocks walking, and the things that
// stand on it. The map, its pictures and its checks all derive from this one description.
struct CityLayout {
    int cols = 0;
    int rows = 0;
    std::vector<Ground> ground;
    std::vector<uint8_t> blocked;
    std::vector<Building> buildings;
    std::vector<Tree> trees;
    std::vector<IntRect> hedges;   // runs of hedge, in cells
    std::vector<IntRect> benches;  // one cell each
    std::vector<Decoration> decorations;
    IntRect pond;
    IntRect fountain;
    IntRect plaza;
    int canalRow = 0;              // the quay wall; water below it to the edge
    std::vector<IntRect> avenues;  // north-south street corridors, in cells
    std::vector<IntRect> roads;    // east-west street corridors, in cells

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < cols && y < rows; }
    Ground GroundAt(int x, int y) const { return ground[y * cols + x]; }
    bool Blocked(int x, int y) const { return !Inside(x, y) || blocked[y * cols + x] != 0; }
    bool IsRoad(int x, int y) const { return Inside(x, y) && GroundAt(x, y) == Ground::Road; }
    bool InAvenue(int x, int y) const;
    bool InRoad(int x, int y) const;
    // A lane cell right beside a junction, where the zebra stripes go.
    bool IsCrossing(int x, int y) const;
};

CityLayout MakeCityLayout();

// Number of walkable cells, and whether they all reach each other in four-way steps.
int FreeCellCount(const CityLayout& city);
bool FreeCellsConnected(const CityLayout& city);

}  // namespace assetgen
