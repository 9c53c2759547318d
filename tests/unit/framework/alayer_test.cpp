/*
 * Covers ALayer's update and draw switches, lookup by name, and the collision grid into which
 * obstacles are filed by cell. It also covers how colliders are pushed out of obstacles during
 * Update. A collider moves its owner rectangle while that owner lives, and moves itself otherwise.
 * Colliders are resolved after the drawables have updated, and each obstacle acts in the order it
 * was filed. Setting a valid grid wipes obstacles and colliders, and an invalid size is ignored.
 */
#include "framework/alayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "headless_test.h"
#include "recording.h"

namespace {

// Builds a rectangle from its top-left corner and size, the form the cell and overlap numbers
// below are worked in.
std::shared_ptr<ARectangle> Box(float left, float top, float width, float height) {
    auto rect = std::make_shared<ARectangle>();
    rect->InitFromCorner(left, top, width, height);
    return rect;
}

class LayerTest : public HeadlessTest {
  protected:
    LayerTest() { layer.Init(); }

    // The cells that hold `rect`, as (column, row) pairs.
    std::set<std::pair<int, int>> CellsOf(const std::shared_ptr<ARectangle>& rect) {
        std::set<std::pair<int, int>> cells;
        // The range -5 to 5 covers every rectangle used here with cells of 100 or 150.
        for (int column = -5; column <= 5; ++column) {
            for (int row = -5; row <= 5; ++row) {
                const auto found = layer.obstacles.find(ALayer::CellKey(column, row));
                if (found == layer.obstacles.end()) {
                    continue;
                }
                // Matches on the shared pointer itself, so an equal but separate rectangle does
                // not count.
                for (const auto& held : found->second) {
                    if (held == rect) {
                        cells.insert({column, row});
                    }
                }
            }
        }
        return cells;
    }

    ALayer layer;
};

TEST_F(LayerTest, InitGivesWorkingValues) {
    EXPECT_TRUE(layer.active);
    EXPECT_TRUE(layer.visible);
    EXPECT_FALSE(layer.hasGrid);
    EXPECT_FALSE(layer.ignoreCamera);
}

TEST_F(LayerTest, UpdatesAndDrawsOnlyWhatIsSwitchedOn) {
    auto resource = std::make_shared<RecordingResource>();
    std::vector<std::shared_ptr<RecordingDrawable>> drawables;
    for (int i = 0; i < 3; ++i) {
        drawables.push_back(std::make_shared<RecordingDrawable>());
        drawables.back()->resource = resource;
        layer.drawables.push_back(drawables.back());
    }
    // Drawable 1 is inactive, so it is not updated but is still drawn. Drawable 2 is hidden, so it
    // is updated but not drawn. That gives two draws.
    drawables[1]->active = false;
    drawables[2]->visible = false;
    layer.Update(33, nullptr);
    layer.Render(nullptr);
    EXPECT_EQ(drawables[0]->updates.size(), 1u);
    EXPECT_EQ(drawables[0]->updates[0].layer, &layer);
    EXPECT_EQ(drawables[0]->updates[0].deltaMs, 33);
    EXPECT_TRUE(drawables[1]->updates.empty());
    EXPECT_EQ(drawables[2]->updates.size(), 1u);
    EXPECT_EQ(resource->draws.size(), 2u);

    layer.visible = false;
    layer.Update(33, nullptr);
    layer.Render(nullptr);
    EXPECT_EQ(drawables[0]->updates.size(), 2u) << "a hidden layer still updates";
    EXPECT_EQ(resource->draws.size(), 2u);

    auto collider = std::make_shared<ACollisionRectangle>();
    collider->Init(0, 0, 10, 10, {});
    layer.AddCollider(collider);
    layer.AddObstacle(Box(0, 0, 20, 20));
    // Without this switch the collider at 0, 0 would be pushed out of the 20 by 20 obstacle.
    layer.active = false;
    layer.Update(33, nullptr);
    EXPECT_EQ(drawables[0]->updates.size(), 2u);
    EXPECT_EQ(collider->x, 0) << "an inactive layer resolves nothing";
}

TEST_F(LayerTest, FindDrawableTakesTheFirstExactName) {
    auto first = std::make_shared<ADrawable>();
    auto second = std::make_shared<ADrawable>();
    first->name = u"Colisiones";
    second->name = u"Colisiones";
    layer.drawables = {std::make_shared<ADrawable>(), first, second};
    // Returns the first match in layer order. The comparison is exact, so case and a trailing
    // space both miss.
    EXPECT_EQ(layer.FindDrawable(u"Colisiones"), first);
    EXPECT_EQ(layer.FindDrawable(u"colisiones"), nullptr);
    EXPECT_EQ(layer.FindDrawable(u"Colisiones "), nullptr);
}

TEST_F(LayerTest, CollisionGridNeedsPositiveSizesAndStartsEmpty) {
    // A zero or negative width or height is rejected and leaves no grid.
    for (const auto& [w, h] : {std::pair{0, 10}, {10, 0}, {-150, 150}}) {
        layer.SetCollisionGrid(w, h);
        EXPECT_FALSE(layer.hasGrid) << w << "x" << h;
    }
    layer.SetCollisionGrid(150, 120);
    layer.AddObstacle(Box(0, 0, 10, 10));
    layer.AddCollider(std::make_shared<ACollisionRectangle>());
    // The rejected call keeps the 150 by 120 grid and everything filed in it. The valid call after
    // it clears obstacles and colliders.
    layer.SetCollisionGrid(0, 0);
    EXPECT_EQ(layer.cellWidth, 150);
    EXPECT_EQ(layer.colliders.size(), 1u) << "an ignored call keeps the world";
    layer.SetCollisionGrid(50, 50);
    EXPECT_TRUE(layer.obstacles.empty());
    EXPECT_TRUE(layer.colliders.empty());
    EXPECT_EQ(layer.cellHeight, 50);
}

TEST_F(LayerTest, NothingToAddStillMakesTheDefaultGridOnlyForObstacles) {
    // A null collider creates no grid. A null obstacle still creates the default 100 by 100 grid
    // but files nothing in it.
    layer.AddCollider(nullptr);
    EXPECT_FALSE(layer.hasGrid);
    layer.AddObstacle(nullptr);
    EXPECT_TRUE(layer.hasGrid);
    EXPECT_EQ(layer.cellWidth, 100);
    EXPECT_EQ(layer.cellHeight, 100);
    EXPECT_TRUE(layer.obstacles.empty());

    ALayer other;
    other.Init();
    other.AddCollider(std::make_shared<ACollisionRectangle>());
    EXPECT_TRUE(other.hasGrid);
    EXPECT_EQ(other.cellWidth, 100);
    EXPECT_EQ(other.colliders.size(), 1u);
}

// All 25 column and row pairs from -2 to 2 must give distinct keys, which holds only if negative
// indices do not overlap positive ones in the key.
TEST_F(LayerTest, CellKeysKeepNegativeIndicesApart) {
    std::set<std::int64_t> keys;
    for (int column = -2; column <= 2; ++column) {
        for (int row = -2; row <= 2; ++row) {
            keys.insert(ALayer::CellKey(column, row));
        }
    }
    EXPECT_EQ(keys.size(), 25u);
}

TEST_F(LayerTest, ObstaclesAreFiledUnderEveryCellTheyTouch) {
    layer.SetCollisionGrid(150, 150);
    using Cells = std::set<std::pair<int, int>>;
    const struct {
        const char* what;
        std::shared_ptr<ARectangle> rect;
        Cells cells;
    } cases[] = {
        {"inside one cell", Box(10, 10, 100, 100), Cells{{0, 0}}},
        {"left edge at -1", Box(-1, 10, 50, 50), Cells{{-1, 0}, {0, 0}}},
        {"right edge on a boundary", Box(100, 10, 50, 50), Cells{{0, 0}, {1, 0}}},
        {"above the origin", Box(10, -200, 20, 20), Cells{{0, -2}}},
        {"across four cells", Box(140, 140, 20, 20), Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        layer.AddObstacle(c.rect);
        EXPECT_EQ(CellsOf(c.rect), c.cells) << c.what;
    }
}

TEST_F(LayerTest, ColliderWithAnOwnerMovesTheOwnerAndKeepsItsOffset) {
    layer.SetCollisionGrid(150, 150);
    layer.AddObstacle(Box(0, 0, 100, 100));
    auto owner = std::make_shared<ARectangle>(120, 40, 20, 30);
    auto box = std::make_shared<ACollisionRectangle>();
    box->Init(0, 13, 20, 18, owner);
    layer.AddCollider(box);

    layer.Update(0, nullptr);
    // The owner at 120 puts the box's edge exactly at the obstacle's edge 100, which is not an
    // overlap.
    EXPECT_FALSE(box->colliding) << "touching the obstacle is not overlapping it";
    EXPECT_EQ(owner->x, 120);

    // At 115 the box sits 5 pixels inside the obstacle and is pushed back out along x. Only the
    // owner moves, so the box's offset of 0, 13 is kept.
    owner->x = 115;
    layer.Update(0, nullptr);
    EXPECT_TRUE(box->colliding);
    EXPECT_EQ(owner->x, 120);
    EXPECT_EQ(owner->y, 40);
    EXPECT_EQ(box->x, 0);
    EXPECT_EQ(box->y, 13);

    layer.Update(0, nullptr);
    EXPECT_FALSE(box->colliding) << "cleared once nothing pushes";
}

// A box left clear where it stands is not resolved again until it moves
// or the obstacles change: either way it is pushed as if it always were.
TEST_F(LayerTest, AClearBoxThatStaysIsPushedOnceItMovesOrTheObstaclesChange) {
    layer.SetCollisionGrid(150, 150);
    layer.AddObstacle(Box(0, 0, 100, 100));
    auto owner = std::make_shared<ARectangle>(130, 40, 20, 30);
    auto box = std::make_shared<ACollisionRectangle>();
    box->Init(0, 0, 20, 18, owner);
    layer.AddCollider(box);
    layer.Update(0, nullptr);
    layer.Update(0, nullptr);
    EXPECT_FALSE(box->colliding);

    // The new obstacle spans 100 to 140, and the box, spanning 110 to 150, is 30 inside it. It is
    // pushed right 30, taking the owner from 130 to 160.
    layer.AddObstacle(Box(100, 0, 40, 100));
    layer.Update(0, nullptr);
    EXPECT_TRUE(box->colliding) << "a new obstacle under a box that stood still";
    EXPECT_EQ(owner->x, 160);
    layer.Update(0, nullptr);
    EXPECT_FALSE(box->colliding);

    // At 150 the box spans 130 to 170, 10 into the obstacle, and is pushed back to 160.
    owner->x = 150;
    layer.Update(0, nullptr);
    EXPECT_TRUE(box->colliding) << "moved into an obstacle";
    EXPECT_EQ(owner->x, 160);
}

TEST_F(LayerTest, ColliderWithoutAnOwnerMovesItself) {
    layer.AddObstacle(Box(0, 0, 100, 100));
    auto box = std::make_shared<ACollisionRectangle>();
    box->Init(50, 105, 10, 10, {});
    layer.AddCollider(box);
    // The box spans 95 to 115 down, only 5 into the obstacle, while it is wholly inside across. It
    // takes the shorter way out: down 5 to y 110.
    layer.Update(0, nullptr);
    EXPECT_TRUE(box->colliding);
    EXPECT_EQ(box->x, 50);
    EXPECT_EQ(box->y, 110);

    // An owner that has gone away leaves the box on its own.
    auto owner = std::make_shared<ARectangle>();
    box->Init(50, 95, 10, 10, owner);
    owner.reset();
    // With the owner gone, the box at 95 is pushed by itself, down 15 to the same free spot at
    // 110.
    layer.Update(0, nullptr);
    EXPECT_EQ(box->y, 110);
}

TEST_F(LayerTest, EachObstacleSeesWhereTheOnesBeforeItLeftTheCollider) {
    // Two obstacles with a 10-pixel gap and a 12-pixel collider between them:
    // whichever is filed first is undone by the second.
    const auto left = Box(-10, 40, 20, 20);
    const auto right = Box(20, 40, 20, 20);
    const struct {
        const char* what;
        std::shared_ptr<ARectangle> first, second;
        float x;
    } cases[] = {{"left first", left, right, 14}, {"right first", right, left, 16}};
    for (const auto& c : cases) {
        // Set inside the loop so each case starts with no obstacles and no colliders.
        layer.SetCollisionGrid(100, 100);
        layer.AddObstacle(c.first);
        layer.AddObstacle(c.second);
        auto box = std::make_shared<ACollisionRectangle>();
        box->Init(15, 50, 6, 6, {});
        layer.AddCollider(box);
        layer.Update(0, nullptr);
        EXPECT_EQ(box->x, c.x) << c.what;
    }
}

TEST_F(LayerTest, CollidersAreResolvedAfterTheDrawablesMoved) {
    layer.SetCollisionGrid(150, 150);
    layer.AddObstacle(Box(100, 0, 100, 100));
    auto walker = std::make_shared<RecordingDrawable>();
    walker->position->x = 70;
    walker->position->y = 50;
    walker->stepX = 25;
    auto box = std::make_shared<ACollisionRectangle>();
    box->Init(0, 0, 10, 10, walker->position);
    layer.drawables.push_back(walker);
    layer.AddCollider(box);
    layer.Update(0, nullptr);
    // The walker steps from 70 to 95, which puts its box at 85 to 105, 5 into the obstacle, so it
    // is pushed back to 90. Resolving before the step would have left the walker at 95.
    EXPECT_EQ(walker->position->x, 90);
    EXPECT_TRUE(box->colliding);
}

TEST_F(LayerTest, ObstaclesAddedOrDroppedLaterCountAtTheNextResolution) {
    layer.SetCollisionGrid(100, 100);
    layer.AddObstacle(Box(-250, -150, 40, 40));
    // Far from every cell with an obstacle, on the other side of the origin.
    auto box = std::make_shared<ACollisionRectangle>();
    box->Init(305, 205, 10, 10, {});
    layer.AddCollider(box);
    layer.Update(0, nullptr);
    EXPECT_FALSE(box->colliding);
    EXPECT_EQ(box->y, 205);

    // The box spans 195 to 215 down, and the new obstacle ends at 200. The shortest way out is
    // down 5, to y 210.
    layer.AddObstacle(Box(300, 180, 40, 20));
    layer.Update(0, nullptr);
    EXPECT_TRUE(box->colliding);
    EXPECT_EQ(box->x, 305);
    EXPECT_EQ(box->y, 210);

    // Resetting the grid drops both the obstacle and the collider, so the box must be added again
    // before it can be resolved.
    layer.SetCollisionGrid(100, 100);
    box->y = 205;
    layer.AddCollider(box);
    layer.Update(0, nullptr);
    EXPECT_FALSE(box->colliding);
    EXPECT_EQ(box->y, 205);
}

}  // namespace
