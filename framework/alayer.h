#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/acollisionrectangle.h"
#include "framework/adrawable.h"

class ACamera;
class AScene;

// An ordered container of drawables, first at the back. It may also hold a
// small collision world: static obstacles filed in a uniform grid of cells,
// and moving collision rectangles pushed out of them after every update.
class ALayer {
  public:
    virtual ~ALayer() = default;

    // Pushes one collider out of the obstacles of the cells it covers.
    virtual void ResolveCollider(ACollisionRectangle& shape);
    virtual void Update(int deltaMs, AScene* scene);
    virtual void Render(ACamera* camera);
    // Ignored unless both sizes are positive; drops every obstacle and collider.
    virtual void SetCollisionGrid(int cellWidth, int cellHeight);
    virtual std::shared_ptr<ADrawable> FindDrawable(const std::u16string& name) const;
    virtual void AddObstacle(std::shared_ptr<ARectangle> rect);
    virtual void AddCollider(std::shared_ptr<ACollisionRectangle> shape);

    void Init();

    // The grid key of a cell; negative indices stay distinct.
    static std::int64_t CellKey(int column, int row);

    bool active = false;
    std::vector<std::shared_ptr<ADrawable>> drawables;
    bool hasGrid = false;
    std::vector<std::shared_ptr<ACollisionRectangle>> colliders;
    int cellWidth = 0;
    int cellHeight = 0;
    ARectangle probe;
    // An obstacle covering several cells is shared by their lists. Filled
    // through AddObstacle only: the resolution reads a packed copy of it.
    std::unordered_map<std::int64_t, std::vector<std::shared_ptr<ARectangle>>> obstacles;
    AObject2d push;
    bool visible = false;
    bool ignoreCamera = false;
    std::u16string name;
    // When set, drawables are drawn in rising order of this depth (those of
    // equal depth in their order), so that things lower on the screen come
    // in front; otherwise in their order. Updates keep their order either way.
    std::function<float(const ADrawable&)> depth;

  private:
    struct CellRange {
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;
    };

    // The obstacles' lists laid out in one array, cell after cell of the
    // rectangle of cells that has any, so that resolving a crowd walks
    // contiguous memory rather than a hash table's nodes and the obstacles'
    // own allocations. Rebuilt after the obstacles change.
    struct PackedObstacles {
        bool stale = true;
        int firstColumn = 0;
        int firstRow = 0;
        int columns = 0;
        int rows = 0;
        // The obstacles of cell (column, row) are rects[starts[i]] up to
        // rects[starts[i + 1]], i = (column - firstColumn) * rows + row - firstRow.
        std::vector<std::uint32_t> starts;
        std::vector<ARectangle> rects;
    };

    CellRange CellsCovering(float left, float right, float top, float bottom) const;
    void PackObstacles();

    PackedObstacles packed_;
    // Counts the changes of the obstacles, so that a collider knows whether
    // the ones it was clear of are still the layer's.
    int obstaclesRevision_ = 0;
    // Reused by Render while drawing by depth.
    std::vector<std::pair<float, ADrawable*>> byDepth_;
};
