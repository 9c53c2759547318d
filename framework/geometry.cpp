/*
 * Implements the shape tests with separating axes. For each candidate axis, both shapes are
 * projected as intervals and Separate measures their overlap. Any axis without overlap ends the
 * test at once with a zero push. LeastOverlap keeps the axis with the smallest overlap and writes
 * the push along it. Box-like cases skip projection: PushOnLeastOverlap compares the centre
 * distances with the summed half sizes.
 */
#include "framework/geometry.h"

#include <cmath>

namespace {

// The extent of a shape projected on an axis.
struct Interval {
    float min;
    float max;

    float Half() const { return (max - min) * 0.5f; }
    float Centre() const { return min + Half(); }
};

Interval Between(float a, float b) {
    return a < b ? Interval{a, b} : Interval{b, a};
}

float Dot(float x, float y, const AObject2d& axis) {
    return x * axis.x + y * axis.y;
}

Interval ProjectPolygon(const APolygon& p, const AObject2d& axis) {
    const int count = p.VertexCount();
    // A polygon without vertices projects to the single point 0.
    if (count == 0) {
        return {0, 0};
    }
    const float first = Dot(p.PointX(0), p.PointY(0), axis);
    Interval result{first, first};
    for (int i = 1; i < count; ++i) {
        const float d = Dot(p.PointX(i), p.PointY(i), axis);
        if (d < result.min) {
            result.min = d;
        }
        if (d > result.max) {
            result.max = d;
        }
    }
    return result;
}

Interval ProjectCircle(const ACircle& c, const AObject2d& axis) {
    // The radius is added as it is, so the axis must be of unit length for the interval to match
    // the circle.
    const float centre = Dot(c.x, c.y, axis);
    return {centre - c.radius, centre + c.radius};
}

// The overlap of two intervals on one axis, with the side `pushed` lies on.
struct AxisOverlap {
    float overlap;
    float sign;
};

// Pushed [0, 4] and other [3, 9] have centres 2 and 6 and halves 2 and 3, so the overlap is 2 + 3
// - 4 = 1 with sign -1: pushed moves 1 toward negative.
AxisOverlap Separate(const Interval& pushed, const Interval& other) {
    const float d = pushed.Centre() - other.Centre();
    return {pushed.Half() + other.Half() - std::fabs(d), Sign(d)};
}

// The axis of least overlap so far. An overlap of -1 means none yet, and only
// a strictly smaller overlap replaces the one kept, so ties keep the earlier axis.
struct LeastOverlap {
    AVector2d axis;
    float overlap = -1;
    float sign = 0;

    void Offer(const AObject2d& candidate, const AxisOverlap& found) {
        if (overlap == -1 || overlap > found.overlap) {
            axis.Copy(candidate);
            overlap = found.overlap;
            sign = found.sign;
        }
    }

    // Always answers true, so it can end a chain of && after the axis checks.
    bool Write(AObject2d& out) const {
        out.x = axis.x * overlap * sign;
        out.y = axis.y * overlap * sign;
        return true;
    }
};

// Zeroes the push and answers false, so a failed test can return it in one step.
bool Separated(AObject2d& out) {
    out.x = 0;
    out.y = 0;
    return false;
}

// Two boxes whose centres are (dx, dy) apart and whose half sizes add up to
// (reachX, reachY) overlap when both reaches exceed the distances; the push
// goes along the axis of least overlap, vertically on a tie.
bool PushOnLeastOverlap(float dx, float reachX, float dy, float reachY, AObject2d& out) {
    const float ox = reachX - std::fabs(dx);
    if (ox <= 0) {
        return false;
    }
    const float oy = reachY - std::fabs(dy);
    if (oy <= 0) {
        return false;
    }
    // Only the chosen component is written, since the caller zeroed out beforehand. With dx 3 and
    // reachX 10, and dy -8 and reachY 10, the overlaps are 7 and 2, so out.y = -2.
    if (ox < oy) {
        out.x = ox * Sign(dx);
    } else {
        out.y = oy * Sign(dy);
    }
    return true;
}

// Unit axes along the sides of an unrotated rectangle.
const AVector2d kHorizontal(1, 0);
const AVector2d kVertical(0, 1);

}  // namespace

float Distance(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

float VectorLength(const AObject2d& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void Normalize(AObject2d& v) {
    const float length = VectorLength(v);
    if (length == 0.0f) {
        return;
    }
    v.x /= length;
    v.y /= length;
}

// Zero, and any value that is neither below nor above zero, gives 0, so centres that are level on
// the push axis give an overlap with a zero push.
float Sign(float value) {
    if (value < 0) {
        return -1;
    }
    return value > 0 ? 1.0f : 0.0f;
}

bool RectanglesOverlap(const ARectangle& a, const ARectangle& b) {
    const float ox = (b.halfWidth + a.halfWidth) - std::fabs(b.x - a.x);
    if (ox <= 0) {
        return false;
    }
    const float oy = (b.halfHeight + a.halfHeight) - std::fabs(b.y - a.y);
    return oy > 0;
}

bool PointInRectangle(float px, float py, const ARectangle& r) {
    return r.Left() <= px && px <= r.Right() && r.Top() <= py && py <= r.Bottom();
}

bool CollideRectangles(const ARectangle& fixed, const ARectangle& moving, AObject2d& out) {
    Separated(out);
    // The difference is taken from fixed to moving, so the push points away from fixed.
    return PushOnLeastOverlap(moving.x - fixed.x, fixed.halfWidth + moving.halfWidth,
                              moving.y - fixed.y, fixed.halfHeight + moving.halfHeight, out);
}

bool CollidePolygons(const APolygon& a, const APolygon& b, AObject2d& out) {
    Separated(out);
    LeastOverlap best;
    // Every axis of both polygons is tried, a's first, and the sign is taken from a's side.
    for (const APolygon* owner : {&a, &b}) {
        for (const AVector2d& axis : owner->axes) {
            const AxisOverlap found = Separate(ProjectPolygon(a, axis), ProjectPolygon(b, axis));
            if (found.overlap <= 0) {
                return Separated(out);
            }
            best.Offer(axis, found);
        }
    }
    // Two polygons without a single axis have nothing to separate along.
    return best.overlap != -1 && best.Write(out);
}

bool CollidePolygonRectangle(const APolygon& p, const ARectangle& r, AObject2d& out) {
    Separated(out);
    LeastOverlap best;
    // The rectangle's own axes are tried first against the polygon's bounding box, horizontal
    // before vertical, so equal overlaps on the two keep the horizontal one.
    const AxisOverlap horizontal =
        Separate(Between(r.Left(), r.Right()), Between(p.minX + p.x, p.maxX + p.x));
    if (horizontal.overlap <= 0) {
        return false;
    }
    best.Offer(kHorizontal, horizontal);
    const AxisOverlap vertical =
        Separate(Between(r.Top(), r.Bottom()), Between(p.minY + p.y, p.maxY + p.y));
    if (vertical.overlap <= 0) {
        return false;
    }
    best.Offer(kVertical, vertical);
    for (const AVector2d& axis : p.axes) {
        const float corners[4] = {Dot(r.Left(), r.Top(), axis), Dot(r.Right(), r.Top(), axis),
                                  Dot(r.Left(), r.Bottom(), axis),
                                  Dot(r.Right(), r.Bottom(), axis)};
        Interval rectangle{corners[0], corners[0]};
        for (const float corner : corners) {
            rectangle = {std::fmin(rectangle.min, corner), std::fmax(rectangle.max, corner)};
        }
        const AxisOverlap found = Separate(rectangle, ProjectPolygon(p, axis));
        if (found.overlap <= 0) {
            return Separated(out);
        }
        best.Offer(axis, found);
    }
    // The horizontal axis has always been offered by now, so there is a push to write.
    return best.Write(out);
}

bool CollideCircleRectangle(AObject2d& out, const ACircle& c, const ARectangle& r) {
    Separated(out);
    const float left = r.Left();
    const float right = r.Right();
    const float top = r.Top();
    const float bottom = r.Bottom();
    const bool beside = left > c.x || right < c.x;
    const bool aboveOrBelow = top > c.y || bottom < c.y;
    // Both tests are strict, so in this branch the centre lies outside both of the rectangle's
    // ranges and the axis from the corner never has zero length.
    if (beside && aboveOrBelow) {
        // The centre faces a corner: separate along the line from that corner.
        const bool onLeft = left > c.x;
        const bool above = top > c.y;
        const AVector2d corner(onLeft ? left : right, above ? top : bottom);
        const AVector2d opposite(onLeft ? right : left, above ? bottom : top);
        AVector2d axis(c.x - corner.x, c.y - corner.y);
        Normalize(axis);
        // Take a rectangle from 0 to 10 on both axes and a circle at (12, 13) with radius 4. The
        // corner is (10, 10) and the axis is (2, 3) over its length. The overlap works out to 4
        // minus the distance to the corner, about 0.39, and it pushes the circle away from that
        // corner.
        const AxisOverlap found =
            Separate(ProjectCircle(c, axis),
                     Between(Dot(corner.x, corner.y, axis), Dot(opposite.x, opposite.y, axis)));
        if (found.overlap <= 0) {
            return false;
        }
        LeastOverlap best;
        best.Offer(axis, found);
        return best.Write(out);
    }
    // Elsewhere the circle is tested as a box grown by its radius on each side.
    return PushOnLeastOverlap(c.x - r.x, r.halfWidth + c.radius, c.y - r.y, r.halfHeight + c.radius,
                              out);
}

bool CollideCircles(const ACircle& a, AObject2d& out, const ACircle& b) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    const float dist = VectorLength(out);
    const float reach = a.radius + b.radius;
    if (dist >= reach) {
        return Separated(out);
    }
    if (dist == 0.0f) {
        out.x = 0;
        out.y = 0;
        return true;
    }
    // With a at (0, 0), radius 3, and b at (4, 0), radius 2: out is (-4, 0), the distance is 4,
    // the reach 5 and the depth 1, so a is pushed by (-1, 0).
    const float depth = reach - dist;
    out.x = out.x / dist * depth;
    out.y = out.y / dist * depth;
    return true;
}

bool CollideCirclePolygon(AObject2d& out, const APolygon& p, const ACircle& c) {
    Separated(out);
    const int count = p.VertexCount();
    if (count == 0) {
        return false;
    }
    // The vertex nearest the centre, the first one on ties, gives the extra axis a circle needs
    // beyond the polygon's own.
    int nearest = 0;
    float nearestDistance = Distance(p.PointX(0), p.PointY(0), c.x, c.y);
    for (int i = 1; i < count; ++i) {
        const float d = Distance(p.PointX(i), p.PointY(i), c.x, c.y);
        if (d < nearestDistance) {
            nearest = i;
            nearestDistance = d;
        }
    }
    LeastOverlap best;
    for (const AVector2d& axis : p.axes) {
        const AxisOverlap found = Separate(ProjectCircle(c, axis), ProjectPolygon(p, axis));
        if (found.overlap <= 0) {
            return false;
        }
        best.Offer(axis, found);
    }
    AVector2d towardCentre(c.x - p.PointX(nearest), c.y - p.PointY(nearest));
    // A centre exactly on the vertex gives no direction, so that axis is skipped.
    if (VectorLength(towardCentre) != 0.0f) {
        Normalize(towardCentre);
        const AxisOverlap found =
            Separate(ProjectCircle(c, towardCentre), ProjectPolygon(p, towardCentre));
        if (found.overlap <= 0) {
            return false;
        }
        best.Offer(towardCentre, found);
    }
    // A polygon without axes, with the centre on its nearest vertex, has had no axis tried and
    // answers false.
    return best.overlap != -1 && best.Write(out);
}
