// Cost of pushing the people of the city out of its blocked cells: one
// layer update over N collision boxes, each resolved against the merged
// obstacle rectangles of the cells it covers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/acollisionrectangle.h"
#include "framework/alayer.h"
#include "framework/avector2d.h"

namespace {

constexpr int kColumns = 60;
constexpr int kRows = 45;
constexpr int kTile = 48;
// The map is centred on the world origin, as the city is.
constexpr float kLeft = -kColumns * kTile / 2.0f;
constexpr float kTop = -kRows * kTile / 2.0f;

class Lcg {
  public:
    int Below(int n) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(n));
    }

  private:
    std::uint32_t seed_ = 1234;
};

// A city of blocked cells: the outer border, blocks of buildings between
// two-cell streets with gaps for alleys and yards, and trees in a park.
std::vector<bool> CityCells() {
    std::vector<bool> blocked(kColumns * kRows, false);
    Lcg random;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool border =
                row == 0 || column == 0 || row == kRows - 1 || column == kColumns - 1;
            const bool street = column % 10 < 2 || row % 9 < 2;
            const bool park = column >= 22 && column < 38 && row >= 18 && row < 27;
            bool cell = border;
            if (!border && !street) {
                cell = park ? random.Below(100) < 12 : random.Below(100) < 85;
            }
            blocked[column + row * kColumns] = cell;
        }
    }
    return blocked;
}

// Greedy row-major merge of blocked cells into rectangles, as the tile map does.
std::vector<std::shared_ptr<ARectangle>> MergedObstacles(const std::vector<bool>& blocked) {
    std::vector<bool> visited(blocked.size(), false);
    const auto free = [&](int column, int row) {
        const int i = column + row * kColumns;
        return !blocked[i] || visited[i];
    };
    std::vector<std::shared_ptr<ARectangle>> obstacles;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (free(column, row)) {
                continue;
            }
            int width = 1;
            while (column + width < kColumns && !free(column + width, row)) {
                ++width;
            }
            int height = 1;
            for (bool grows = true; grows && row + height < kRows;) {
                for (int c = column; c < column + width && grows; ++c) {
                    grows = !free(c, row + height);
                }
                height += grows ? 1 : 0;
            }
            for (int r = row; r < row + height; ++r) {
                for (int c = column; c < column + width; ++c) {
                    visited[c + r * kColumns] = true;
                }
            }
            auto rect = std::make_shared<ARectangle>();
            rect->InitFromCorner(kLeft + column * kTile, kTop + row * kTile,
                                 static_cast<float>(width * kTile),
                                 static_cast<float>(height * kTile));
            obstacles.push_back(rect);
        }
    }
    return obstacles;
}

// Where people stand before a pass: on free cells, many of them stepped
// partly into a wall. Far more places than people, so that successive passes
// see different overlaps, as a walking crowd does, and the branch predictor
// cannot learn one pass by heart.
std::vector<AVector2d> StartingPlaces(const std::vector<bool>& blocked) {
    constexpr int kPlaces = 1 << 16;
    std::vector<int> freeCells;
    for (int i = 0; i < kColumns * kRows; ++i) {
        if (!blocked[i]) {
            freeCells.push_back(i);
        }
    }
    Lcg random;
    std::vector<AVector2d> places;
    for (int n = 0; n < kPlaces; ++n) {
        const int cell = freeCells[random.Below(static_cast<int>(freeCells.size()))];
        places.emplace_back(kLeft + (cell % kColumns) * kTile + kTile / 2 + random.Below(41) - 20,
                            kTop + (cell / kColumns) * kTile + kTile / 2 + random.Below(41) - 20);
    }
    return places;
}

void BM_ResolveColliders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<bool> blocked = CityCells();
    const auto obstacles = MergedObstacles(blocked);
    ALayer layer;
    layer.Init();
    layer.SetCollisionGrid(150, 150);
    for (const auto& obstacle : obstacles) {
        layer.AddObstacle(obstacle);
    }
    // The collision box of a 40 x 60 figure: 40 x 36 around the feet.
    std::vector<std::shared_ptr<ARectangle>> positions;
    for (int n = 0; n < count; ++n) {
        positions.push_back(std::make_shared<ARectangle>(0, 0, 20, 30));
        auto box = std::make_shared<ACollisionRectangle>();
        box->Init(0, 13, 20, 18, positions.back());
        layer.AddCollider(box);
    }
    const std::vector<AVector2d> places = StartingPlaces(blocked);
    std::size_t next = 0;
    const auto place = [&] {
        for (const auto& position : positions) {
            position->Copy(places[next]);
            next = next + 1 < places.size() ? next + 1 : 0;
        }
    };

    // Outside the timing: how many placements end up pushed out of a wall.
    int pushed = 0;
    for (std::size_t pass = 0; pass < places.size() / positions.size(); ++pass) {
        place();
        layer.Update(33, nullptr);
        for (const auto& collider : layer.colliders) {
            pushed += collider->colliding ? 1 : 0;
        }
    }
    const double placements =
        static_cast<double>(places.size() / positions.size() * positions.size());

    for (auto _ : state) {
        place();
        layer.Update(33, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_collider"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["obstacles"] = static_cast<double>(obstacles.size());
    state.counters["pushed_share"] = pushed / placements;
}

BENCHMARK(BM_ResolveColliders)->Arg(52)->Arg(500)->Arg(2000)->Arg(5000)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
