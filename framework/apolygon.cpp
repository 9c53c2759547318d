/*
 * Holds a polygon as vertex vectors relative to its x, y place, a bounding box grown as points are
 * set, and the distinct edge normals used as separating axes. Init sizes the vertex list to null
 * entries and clears the axes and bounds. SetPoint fills the vertices one index at a time.
 * ComputeAxes reads every vertex, so it belongs after all of them are set.
 */
#include "framework/apolygon.h"

#include <cmath>

// An index with no vertex reads as 0 rather than failing.
float APolygon::PointX(int index) const {
    return HasVertex(index) ? LocalX(index) + x : 0.0f;
}

float APolygon::PointY(int index) const {
    return HasVertex(index) ? LocalY(index) + y : 0.0f;
}

// The first point sets the box. After that, one point cannot be both below the minimum and above
// the maximum, so else-if is enough.
void APolygon::ExtendBounds(float px, float py) {
    if (!boundsSet) {
        minX = maxX = px;
        minY = maxY = py;
        boundsSet = true;
        return;
    }
    if (px < minX) {
        minX = px;
    } else if (px > maxX) {
        maxX = px;
    }
    if (py < minY) {
        minY = py;
    } else if (py > maxY) {
        maxY = py;
    }
}

void APolygon::SetPoint(float px, float py, int index) {
    if (!HasVertex(index)) {
        return;
    }
    points[index] = std::make_shared<AVector2d>(px, py);
    ExtendBounds(px, py);
}

int APolygon::ComputeAxes() {
    axes.clear();
    const int count = VertexCount();
    for (int i = 0; i < count; ++i) {
        // The last edge wraps around to vertex 0.
        const int next = i + 1 < count ? i + 1 : 0;
        const float ex = LocalX(next) - LocalX(i);
        const float ey = LocalY(next) - LocalY(i);
        const float length = std::sqrt(ex * ex + ey * ey);
        // A zero-length edge has no normal; it adds no axis rather than a NaN one.
        if (length == 0.0f) {
            continue;
        }
        // The unit normal is the edge turned a quarter turn: edge (3, 4) gives (0.8, -0.6).
        const AVector2d normal(ey / length, -ex / length);
        bool parallel = false;
        for (const AVector2d& axis : axes) {
            // Exact on purpose: only edges whose normals match to the last bit share an axis.
            if (std::fabs(axis.x * normal.x + axis.y * normal.y) == 1.0f) {
                parallel = true;
                break;
            }
        }
        if (!parallel) {
            axes.push_back(normal);
        }
    }
    return count;
}

void APolygon::Init(float px, float py, int count) {
    x = px;
    y = py;
    // A negative count gives an empty polygon.
    points.assign(count > 0 ? count : 0, nullptr);
    axes.clear();
    boundsSet = false;
}
