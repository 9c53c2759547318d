/*
 * Holds a layer's drawables and an optional collision grid. Update runs each active drawable,
 * then, when a grid exists, pushes every collider out of the obstacles in the cells it overlaps.
 * Render draws the visible drawables in list order, or sorted by the depth function. AddObstacle
 * files each rectangle under every cell it covers, marks the packed copy stale and counts a
 * revision. PackObstacles then rebuilds that copy as one dense array before the next resolution.
 * SetCollisionGrid and Init empty the grid, so obstacles must be added after them.
 */
#include "framework/alayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/geometry.h"
#include "framework/motion.h"

namespace {

// Whole cells far beyond any map; keeps the float-to-int conversion defined.
constexpr float kCellLimit = 1 << 30;

// Floors the edge's cell, so negative places go to negative cells: with size 100, -1 gives cell -1
// and 250 gives cell 2. NaN, infinities and anything past kCellLimit return false, since the
// negated test is true for NaN.
bool CellIndex(float edge, int size, int& index) {
    const float cell = std::floor(edge / static_cast<float>(size));
    if (!(std::fabs(cell) < kCellLimit)) {
        return false;
    }
    index = static_cast<int>(cell);
    return true;
}

}  // namespace

// The column fills the high 32 bits and the row the low 32 bits, each as its unsigned bit pattern.
// For example, (1, 2) gives 4294967298, and (-1, 0) stays apart from (0, -1).
std::int64_t ALayer::CellKey(int column, int row) {
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
        static_cast<std::uint32_t>(row));
}

// The range is inclusive at both ends; a failed edge returns the default range, whose last index
// lies below its first, so loops over it run zero times.
ALayer::CellRange ALayer::CellsCovering(float left, float right, float top, float bottom) const {
    CellRange range;
    // A non-finite edge covers no cell at all rather than undefined ones.
    if (!CellIndex(left, cellWidth, range.firstColumn) ||
        !CellIndex(right, cellWidth, range.lastColumn) ||
        !CellIndex(top, cellHeight, range.firstRow) ||
        !CellIndex(bottom, cellHeight, range.lastRow)) {
        return {};
    }
    return range;
}

void ALayer::PackObstacles() {
    packed_ = PackedObstacles{};
    packed_.stale = false;
    // With no obstacles, starts is just {0} and columns and rows are 0, so the clamp in
    // ResolveCollider always leaves an empty range.
    if (obstacles.empty()) {
        packed_.starts.push_back(0);
        return;
    }
    // These undo CellKey: the high half back to the column, the low half to the row, through
    // uint32 so negative indices return as they were.
    const auto column = [](std::int64_t key) {
        return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(key) >> 32));
    };
    const auto row = [](std::int64_t key) {
        return static_cast<int>(static_cast<std::uint32_t>(key));
    };
    int lastColumn = column(obstacles.begin()->first);
    int lastRow = row(obstacles.begin()->first);
    packed_.firstColumn = lastColumn;
    packed_.firstRow = lastRow;
    // Finds the box of occupied cells: cells (-1, 2) and (3, 0) give firstColumn -1, firstRow 0, 5
    // columns and 3 rows.
    for (const auto& [key, list] : obstacles) {
        packed_.firstColumn = std::min(packed_.firstColumn, column(key));
        packed_.firstRow = std::min(packed_.firstRow, row(key));
        lastColumn = std::max(lastColumn, column(key));
        lastRow = std::max(lastRow, row(key));
    }
    packed_.columns = lastColumn - packed_.firstColumn + 1;
    packed_.rows = lastRow - packed_.firstRow + 1;
    packed_.starts.reserve(
        static_cast<std::size_t>(packed_.columns) * static_cast<std::size_t>(packed_.rows) + 1);
    // Column-major, matching the index formula. Each cell, empty or not, first records how many
    // rects come before it. An obstacle spanning several cells is copied into each of them, by
    // value, so later changes to that ARectangle object are not seen until the next repack.
    for (int c = packed_.firstColumn; c <= lastColumn; ++c) {
        for (int r = packed_.firstRow; r <= lastRow; ++r) {
            packed_.starts.push_back(static_cast<std::uint32_t>(packed_.rects.size()));
            const auto cell = obstacles.find(CellKey(c, r));
            if (cell != obstacles.end()) {
                for (const auto& obstacle : cell->second) {
                    packed_.rects.push_back(*obstacle);
                }
            }
        }
    }
    // Closing entry, so the last cell also has an end: starts holds columns * rows + 1 entries.
    packed_.starts.push_back(static_cast<std::uint32_t>(packed_.rects.size()));
}

void ALayer::ResolveCollider(ACollisionRectangle& shape) {
    if (packed_.stale) {
        PackObstacles();
    }
    // With a live owner, the shape's x and y are offsets from the owner's place, and pushes move
    // the owner; otherwise they are world places.
    const std::shared_ptr<AObject2d> owner = shape.owner.lock();
    float ox = owner ? owner->x : 0.0f;
    float oy = owner ? owner->y : 0.0f;
    // A person standing where nothing pushed it stays clear: the
    // obstacles have not moved either.
    const auto where = [&] {
        return ACollisionRectangle::Settled{shape.x + ox, shape.y + oy, shape.halfWidth,
                                            shape.halfHeight, obstaclesRevision_};
    };
    // Same world place, size and obstacle revision as when it was last found clear, so no test can
    // push it.
    if (shape.settled == where()) {
        return;
    }
    shape.colliding = false;
    CellRange range =
        CellsCovering(shape.Left() + ox, shape.Right() + ox, shape.Top() + oy, shape.Bottom() + oy);
    // Cells outside the packed rectangle hold no obstacle.
    range.firstColumn = std::max(range.firstColumn, packed_.firstColumn);
    range.lastColumn = std::min(range.lastColumn, packed_.firstColumn + packed_.columns - 1);
    range.firstRow = std::max(range.firstRow, packed_.firstRow);
    range.lastRow = std::min(range.lastRow, packed_.firstRow + packed_.rows - 1);
    probe.halfWidth = shape.halfWidth;
    probe.halfHeight = shape.halfHeight;
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            // For example, with firstColumn -1, firstRow 0 and 3 rows, cell (1, 2) is (1 + 1) * 3
            // + 2 = 8.
            const auto cell = static_cast<std::size_t>(column - packed_.firstColumn) *
                                  static_cast<std::size_t>(packed_.rows) +
                              static_cast<std::size_t>(row - packed_.firstRow);
            // Each test sees the place the tests before it left behind.
            for (std::uint32_t i = packed_.starts[cell]; i < packed_.starts[cell + 1]; ++i) {
                // The probe is rebuilt before every obstacle from the pushed place; the cell
                // range, though, stays the one found before any push.
                probe.x = shape.x + ox;
                probe.y = shape.y + oy;
                CollideRectangles(packed_.rects[i], probe, push);
                // Any non-zero push from any obstacle marks the collider as colliding for this
                // update.
                if (push.x != 0 || push.y != 0) {
                    shape.colliding = true;
                }
                if (owner) {
                    owner->x += push.x;
                    owner->y += push.y;
                    // Keeps the offsets in step, so the next probe starts where this push left the
                    // owner.
                    ox = owner->x;
                    oy = owner->y;
                } else {
                    shape.x += push.x;
                    shape.y += push.y;
                }
            }
        }
    }
    // Only a clear result is remembered; after a collision the empty record makes the next update
    // test again.
    shape.settled = shape.colliding ? ACollisionRectangle::Settled{} : where();
}

void ALayer::Update(int deltaMs, AScene* scene) {
    if (!active) {
        return;
    }
    // Every drawable is told the same tick before its update.
    const int tick = motion::Tick();
    // By index: an update may append drawables or colliders.
    for (std::size_t i = 0; i < drawables.size(); ++i) {
        ADrawable& drawable = *drawables[i];
        if (drawable.active) {
            drawable.NoteTickStart(tick);
            drawable.Update(deltaMs, scene, this);
        }
    }
    // Colliders are resolved after all drawables have moved, so they see this update's positions.
    if (!hasGrid) {
        return;
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ResolveCollider(*colliders[i]);
    }
}

void ALayer::Render(ACamera* camera) {
    if (!visible) {
        return;
    }
    if (!depth) {
        for (const auto& drawable : drawables) {
            if (drawable->visible) {
                drawable->Render(camera);
            }
        }
        return;
    }
    // The depth function is called once per visible drawable per frame, before sorting.
    byDepth_.clear();
    for (const auto& drawable : drawables) {
        if (drawable->visible) {
            byDepth_.emplace_back(depth(*drawable), drawable.get());
        }
    }
    std::stable_sort(byDepth_.begin(), byDepth_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, drawable] : byDepth_) {
        drawable->Render(camera);
    }
}

// Counting a revision makes every collider's clear record stale.
void ALayer::SetCollisionGrid(int newCellWidth, int newCellHeight) {
    if (newCellWidth <= 0 || newCellHeight <= 0) {
        return;
    }
    cellWidth = newCellWidth;
    cellHeight = newCellHeight;
    obstacles.clear();
    packed_.stale = true;
    ++obstaclesRevision_;
    colliders.clear();
    hasGrid = true;
}

// Returns the first drawable with that name, or null.
std::shared_ptr<ADrawable> ALayer::FindDrawable(const std::u16string& wanted) const {
    for (const auto& drawable : drawables) {
        if (drawable->name == wanted) {
            return drawable;
        }
    }
    return nullptr;
}

void ALayer::AddObstacle(std::shared_ptr<ARectangle> rect) {
    if (!hasGrid) {
        // The default 100 by 100 grid is set up even when rect is null. A rect from x 150 to 260
        // is then filed under columns 1 and 2.
        SetCollisionGrid(100, 100);
    }
    if (!rect) {
        return;
    }
    const CellRange range = CellsCovering(rect->Left(), rect->Right(), rect->Top(), rect->Bottom());
    for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            obstacles[CellKey(column, row)].push_back(rect);
        }
    }
    packed_.stale = true;
    ++obstaclesRevision_;
}

void ALayer::AddCollider(std::shared_ptr<ACollisionRectangle> shape) {
    if (!shape) {
        return;
    }
    // Setting up the grid here empties colliders, so a shape added without a grid ends up alone in
    // the list.
    if (!hasGrid) {
        SetCollisionGrid(100, 100);
    }
    colliders.push_back(std::move(shape));
}

// Returns the layer to an active, visible, empty state with no grid. The revision is counted up
// rather than reset, so clear records from before never match. The depth function is kept.
void ALayer::Init() {
    active = true;
    drawables.clear();
    hasGrid = false;
    colliders.clear();
    cellWidth = 0;
    cellHeight = 0;
    probe = ARectangle();
    obstacles.clear();
    packed_.stale = true;
    ++obstaclesRevision_;
    push = AObject2d();
    visible = true;
    ignoreCamera = false;
    name.clear();
}
