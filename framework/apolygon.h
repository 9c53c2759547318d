#pragma once

#include <memory>
#include <vector>

#include "framework/avector2d.h"

// A convex polygon whose vertices are kept relative to its position, with the
// edge normals the separating-axis tests project on.
class APolygon : public AObject2d {
  public:
    // World position of a vertex; 0 for an index outside the polygon. A vertex
    // not set yet sits at the polygon's own position.
    virtual float PointX(int index) const;
    virtual float PointY(int index) const;
    virtual void ExtendBounds(float px, float py);
    // Ignores an index outside the polygon.
    virtual void SetPoint(float px, float py, int index);
    // Rebuilds `axes` from the current vertices and answers the vertex count.
    virtual int ComputeAxes();

    // Places the polygon and makes room for `count` vertices, none set yet.
    void Init(float px, float py, int count);

    int VertexCount() const { return static_cast<int>(points.size()); }

    // Bounds of the vertices in local coordinates.
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    std::vector<AVector2d> axes;
    std::vector<std::shared_ptr<AVector2d>> points;
    bool boundsSet = false;

  private:
    bool HasVertex(int index) const { return index >= 0 && index < VertexCount(); }
    float LocalX(int index) const { return points[index] ? points[index]->x : 0.0f; }
    float LocalY(int index) const { return points[index] ? points[index]->y : 0.0f; }
};
