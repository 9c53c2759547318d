/*
 * Checks the free geometry functions and the shapes they work on: sign, distance and normalising,
 * rectangles built from a corner, strict overlap and edge-inclusive point tests, and the push each
 * collision routine writes into its out vector for rectangles, polygons and circles. Polygons come
 * from MakePolygon, which fixes the vertex count with Init, sets the vertices in order and only
 * then calls ComputeAxes; a polygon with no axes collides with nothing. ARectangle and ACircle are
 * built from a centre and half sizes or a radius. Every collision case starts its out vector at
 * Garbage(), so a miss must still write a zero push.
 */
#include "framework/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "framework/acollisionrectangle.h"

namespace {

// Vertices are offsets from (x, y), set at indices 0 to n-1 to match the count given to Init; the
// axes are computed last, once every vertex is in place.
APolygon MakePolygon(float x, float y, std::initializer_list<std::pair<float, float>> vertices) {
    APolygon polygon;
    polygon.Init(x, y, static_cast<int>(vertices.size()));
    int i = 0;
    for (const auto& [px, py] : vertices) {
        polygon.SetPoint(px, py, i++);
    }
    polygon.ComputeAxes();
    return polygon;
}

// Corners at 0 to 10 on both axes from its origin (0, 0); several polygon and circle tests measure
// their overlaps against it.
APolygon Square10() {
    return MakePolygon(0, 0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

// A push that must be overwritten, so that "always written" is checked too.
AVector2d Garbage() {
    return AVector2d(123, -456);
}

// Negative zero signs as 0, like zero. Distance from (1, 2) to (4, 6) is the 3, 4, 5 triangle.
// Normalising a zero vector leaves it at zero rather than dividing by its length.
TEST(Geometry, SignDistanceAndNormalize) {
    EXPECT_EQ(Sign(-2.5f), -1);
    EXPECT_EQ(Sign(0.0f), 0);
    EXPECT_EQ(Sign(-0.0f), 0);
    EXPECT_EQ(Sign(3), 1);
    EXPECT_FLOAT_EQ(Distance(1, 2, 4, 6), 5);

    AVector2d v(3, 4);
    EXPECT_FLOAT_EQ(VectorLength(v), 5);
    Normalize(v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    AVector2d zero;
    Normalize(zero);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

// A corner of (10, 20) with a width of 41 and a height of 30 gives a half width of 20.5 and a
// centre of (10 + 20.5, 20 + 15), so the bottom is 20 + 30.
TEST(Geometry, RectangleEdgesAndCorner) {
    ARectangle r;
    r.InitFromCorner(10, 20, 41, 30);
    EXPECT_FLOAT_EQ(r.halfWidth, 20.5f);
    EXPECT_FLOAT_EQ(r.x, 30.5f);
    EXPECT_FLOAT_EQ(r.y, 35);
    EXPECT_FLOAT_EQ(r.Left(), 10);
    EXPECT_FLOAT_EQ(r.Right(), 51);
    EXPECT_FLOAT_EQ(r.Top(), 20);
    EXPECT_FLOAT_EQ(r.Bottom(), 50);
}

struct OverlapCase {
    const char* what;
    ARectangle b;
    bool overlaps;
};

// Each case is tried both ways round. With half sizes of 10, centres 20 apart put the edges
// exactly together, which does not count as overlapping; 19.5 apart overlaps by 0.5.
TEST(Geometry, RectanglesOverlapIsStrict) {
    const ARectangle a(0, 0, 10, 10);
    const OverlapCase cases[] = {
        {"sharing the right edge", ARectangle(20, 0, 10, 10), false},
        {"sharing the bottom edge", ARectangle(0, 20, 10, 10), false},
        {"touching at a corner", ARectangle(20, 20, 10, 10), false},
        {"overlapping a little", ARectangle(19.5f, 0, 10, 10), true},
        {"inside", ARectangle(1, 1, 2, 2), true},
        {"apart", ARectangle(50, 0, 10, 10), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RectanglesOverlap(a, c.b), c.overlaps) << c.what;
        EXPECT_EQ(RectanglesOverlap(c.b, a), c.overlaps) << c.what;
    }
}

TEST(Geometry, PointInRectangleIncludesEdges) {
    const ARectangle r(0, 0, 10, 5);
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {0, 0, true},        {10, 0, true},       {-10, -5, true}, {10, 5, true},
        {10.001f, 0, false}, {0, -5.001f, false}, {11, 6, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointInRectangle(c.x, c.y, r), c.inside) << c.x << "," << c.y;
    }
}

struct PushCase {
    const char* what;
    ARectangle moving;
    bool collides;
    float pushX, pushY;
};

// Each push moves the second rectangle out along the axis of less overlap: at (18, 2) the overlaps
// are 20 - 18 = 2 across and 20 - 2 = 18 down, so the push is +2 across. Equal overlaps (5 and 5
// at (15, 15)) push vertically, and coincident centres overlap but get a zero push.
TEST(Geometry, CollideRectanglesPushesAlongLeastOverlap) {
    const ARectangle fixed(0, 0, 10, 10);
    const PushCase cases[] = {
        {"overlapping on the right", ARectangle(18, 2, 10, 10), true, 2, 0},
        {"overlapping on the left", ARectangle(-17, 0, 10, 10), true, -3, 0},
        {"overlapping below", ARectangle(3, 16, 10, 10), true, 0, 4},
        {"overlapping above", ARectangle(1, -19, 10, 10), true, 0, -1},
        {"equal overlaps push vertically", ARectangle(15, 15, 10, 10), true, 0, 5},
        {"coincident centres get no push", ARectangle(0, 0, 4, 4), true, 0, 0},
        {"sharing an edge", ARectangle(20, 0, 10, 10), false, 0, 0},
        {"apart", ARectangle(0, 40, 10, 10), false, 0, 0},
    };
    for (const auto& c : cases) {
        // Reset each case, so a miss that left the previous push in place would fail.
        AVector2d out = Garbage();
        EXPECT_EQ(CollideRectangles(fixed, c.moving, out), c.collides) << c.what;
        EXPECT_FLOAT_EQ(out.x, c.pushX) << c.what;
        EXPECT_FLOAT_EQ(out.y, c.pushY) << c.what;
    }
}

// The square's four edges give only two distinct axes, so ComputeAxes answers 4 yet keeps 2, and a
// second call replaces them rather than adding to them. The triangle's edge from (10, 0) to (0,
// 10) gives the diagonal axis (sqrt 0.5, sqrt 0.5).
TEST(Polygon, SquareHasTwoAxesTriangleThree) {
    APolygon square = Square10();
    ASSERT_EQ(square.axes.size(), 2u);
    EXPECT_FLOAT_EQ(square.axes[0].x, 0);
    EXPECT_FLOAT_EQ(square.axes[0].y, -1);
    EXPECT_FLOAT_EQ(square.axes[1].x, 1);
    EXPECT_FLOAT_EQ(square.axes[1].y, 0);
    EXPECT_EQ(square.ComputeAxes(), 4);
    EXPECT_EQ(square.axes.size(), 2u) << "recomputing replaces the axes";

    const APolygon triangle = MakePolygon(0, 0, {{0, 0}, {10, 0}, {0, 10}});
    ASSERT_EQ(triangle.axes.size(), 3u);
    EXPECT_FLOAT_EQ(triangle.axes[1].x, std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(triangle.axes[1].y, std::sqrt(0.5f));
}

TEST(Polygon, ZeroLengthEdgeAddsNoAxis) {
    // The repeated vertex (10, 0) makes a zero-length edge; four vertices give three axes, none of
    // them NaN from normalising a zero vector.
    const APolygon p = MakePolygon(0, 0, {{0, 0}, {10, 0}, {10, 0}, {0, 10}});
    ASSERT_EQ(p.axes.size(), 3u);
    for (const auto& axis : p.axes) {
        EXPECT_FALSE(std::isnan(axis.x) || std::isnan(axis.y));
    }
}

// The bounds are kept in local offsets while PointX and PointY add the position: vertex 2 at (9,
// 1) reads as (100 + 9, 200 + 1).
TEST(Polygon, BoundsStartAtTheFirstVertex) {
    APolygon p;
    p.Init(100, 200, 3);
    p.SetPoint(5, -3, 0);
    EXPECT_TRUE(p.boundsSet);
    EXPECT_EQ(p.minX, 5);
    EXPECT_EQ(p.maxX, 5);
    EXPECT_EQ(p.minY, -3);
    EXPECT_EQ(p.maxY, -3);
    p.SetPoint(-2, 7, 1);
    p.SetPoint(9, 1, 2);
    EXPECT_EQ(p.minX, -2);
    EXPECT_EQ(p.maxX, 9);
    EXPECT_EQ(p.minY, -3);
    EXPECT_EQ(p.maxY, 7);
    EXPECT_FLOAT_EQ(p.PointX(2), 109);
    EXPECT_FLOAT_EQ(p.PointY(2), 201);
}

TEST(Polygon, IndicesOutsideTheVerticesAreIgnored) {
    APolygon p;
    p.Init(100, 200, 2);
    p.SetPoint(1, 1, 0);
    // With two vertices, -1, 2 and 99 are all out of range: setting them changes nothing and
    // reading them gives 0.
    for (const int index : {-1, 2, 99}) {
        p.SetPoint(50, 50, index);
        EXPECT_EQ(p.PointX(index), 0) << index;
        EXPECT_EQ(p.PointY(index), 0) << index;
    }
    EXPECT_EQ(p.maxX, 1) << "an ignored vertex does not extend the bounds";
    EXPECT_EQ(p.points.size(), 2u);
}

// With b at (7, 1) the overlap is 10 - 7 = 3 across and 10 - 1 = 9 down, so the push is 3 along x,
// negative.
TEST(Polygon, CollidePolygonsPushesAlongTheShallowerAxis) {
    const APolygon a = Square10();
    APolygon b = Square10();
    b.x = 7;
    b.y = 1;
    AVector2d out = Garbage();
    ASSERT_TRUE(CollidePolygons(a, b, out));
    EXPECT_FLOAT_EQ(out.x, -3);
    EXPECT_FLOAT_EQ(out.y, 0);

    // At x 10 the squares share an edge, which is no collision, and the push is cleared to zero.
    b.x = 10;  // sharing an edge
    out = Garbage();
    EXPECT_FALSE(CollidePolygons(a, b, out));
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
}

// Polygons of no vertices have no axes to test, so nothing is found and the push is zeroed.
TEST(Polygon, CollidePolygonsWithoutAxesFindsNothing) {
    APolygon a;
    a.Init(0, 0, 0);
    APolygon b;
    b.Init(0, 0, 0);
    AVector2d out = Garbage();
    EXPECT_FALSE(CollidePolygons(a, b, out));
    EXPECT_EQ(out.x, 0);
}

TEST(Polygon, CollidePolygonRectangle) {
    const float s = std::sqrt(0.5f);
    const struct {
        const char* what;
        APolygon p;
        ARectangle r;
        bool collides;
        float pushX, pushY;
    } cases[] = {
        // Horizontal overlap 2, vertical 7, both square axes 2 or 7: horizontal stays.
        {"square, beside", Square10(), ARectangle(12, 5, 4, 2), true, 2, 0},
        // The hypotenuse's normal overlaps by 2s, less than 6 on every other axis.
        {"triangle, over the hypotenuse", MakePolygon(0, 0, {{0, 0}, {10, 0}, {0, 10}}),
         ARectangle(6, 6, 2, 2), true, 2 * s * s, 2 * s * s},
        {"triangle, past the hypotenuse", MakePolygon(0, 0, {{0, 0}, {10, 0}, {0, 10}}),
         ARectangle(8, 8, 2, 2), false, 0, 0},
        {"square, below", Square10(), ARectangle(5, 25, 4, 4), false, 0, 0},
    };
    // Past the hypotenuse the rectangle's nearest corner (6, 6) projects to 12s on the diagonal
    // axis, beyond the triangle's 10s, so that axis separates them.
    for (const auto& c : cases) {
        AVector2d out = Garbage();
        EXPECT_EQ(CollidePolygonRectangle(c.p, c.r, out), c.collides) << c.what;
        EXPECT_FLOAT_EQ(out.x, c.pushX) << c.what;
        EXPECT_FLOAT_EQ(out.y, c.pushY) << c.what;
    }
}

// At (6, 0) the centres are 6 apart against radii of 5 + 3 = 8, an overlap of 2, pushed along -x.
// At (-3, -4) they are 5 apart against 6: an overlap of 1 along (3, 4) / 5. Touching at exactly 8
// is no collision; coincident centres collide with a zero push.
TEST(Circle, CollideCircles) {
    const ACircle a(0, 0, 5);
    const struct {
        const char* what;
        ACircle b;
        bool collides;
        float pushX, pushY;
    } cases[] = {
        {"overlapping by 2", ACircle(6, 0, 3), true, -2, 0},
        {"overlapping diagonally", ACircle(-3, -4, 1), true, 0.6f, 0.8f},
        {"touching", ACircle(8, 0, 3), false, 0, 0},
        {"coincident centres", ACircle(0, 0, 1), true, 0, 0},
    };
    for (const auto& c : cases) {
        AVector2d out = Garbage();
        EXPECT_EQ(CollideCircles(a, out, c.b), c.collides) << c.what;
        EXPECT_FLOAT_EQ(out.x, c.pushX) << c.what;
        EXPECT_FLOAT_EQ(out.y, c.pushY) << c.what;
    }
}

// Beside: the rectangle's left edge at 7 - 3 = 4 against the circle's reach of 5, so 1 along -x.
// Above: the top edge at -4 against the circle's bottom at -3. Facing a corner, the centre (4, 4)
// lies 2 sqrt 2 = 4s from the corner (2, 2) and is pushed along the diagonal; at (5, 5) the 3 sqrt
// 2 to the corner is more than the radius 3.
TEST(Circle, CollideCircleRectangle) {
    const float s = std::sqrt(0.5f);
    const float cornerDepth = 3 - 4 * s;  // radius 3 minus the 2*sqrt(2) to the corner
    const struct {
        const char* what;
        ACircle c;
        ARectangle r;
        bool collides;
        float pushX, pushY;
    } cases[] = {
        {"beside", ACircle(0, 0, 5), ARectangle(7, 0, 3, 3), true, -1, 0},
        {"above", ACircle(1, -6, 3), ARectangle(0, 0, 4, 4), true, 0, -1},
        {"facing the bottom-right corner", ACircle(4, 4, 3), ARectangle(0, 0, 2, 2), true,
         s * cornerDepth, s * cornerDepth},
        {"facing the top-left corner", ACircle(-4, -4, 3), ARectangle(0, 0, 2, 2), true,
         -s * cornerDepth, -s * cornerDepth},
        {"past a corner", ACircle(5, 5, 3), ARectangle(0, 0, 2, 2), false, 0, 0},
        {"apart", ACircle(20, 0, 3), ARectangle(0, 0, 2, 2), false, 0, 0},
    };
    for (const auto& c : cases) {
        AVector2d out = Garbage();
        EXPECT_EQ(CollideCircleRectangle(out, c.c, c.r), c.collides) << c.what;
        EXPECT_NEAR(out.x, c.pushX, 1e-5) << c.what;
        EXPECT_NEAR(out.y, c.pushY, 1e-5) << c.what;
    }
}

// Beside the edge, the circle's left at 12 - 3 = 9 reaches 1 into the square's right edge at 10,
// pushed along +x. Past the corner, (14, 14) is 4 sqrt 2 from (10, 10), more than the radius;
// below, the circle's top at 17 is clear of the bottom at 10.
TEST(Circle, CollideCirclePolygon) {
    const float s = std::sqrt(0.5f);
    const float cornerDepth = 3 - 4 * s;
    const struct {
        const char* what;
        ACircle c;
        bool collides;
        float pushX, pushY;
    } cases[] = {
        {"beside an edge", ACircle(12, 5, 3), true, 1, 0},
        // Both square axes overlap by 1; the corner's axis by less.
        {"off a corner", ACircle(12, 12, 3), true, s * cornerDepth, s * cornerDepth},
        {"past a corner", ACircle(14, 14, 3), false, 0, 0},
        {"below", ACircle(5, 20, 3), false, 0, 0},
    };
    const APolygon square = Square10();
    for (const auto& c : cases) {
        AVector2d out = Garbage();
        EXPECT_EQ(CollideCirclePolygon(out, square, c.c), c.collides) << c.what;
        EXPECT_NEAR(out.x, c.pushX, 1e-5) << c.what;
        EXPECT_NEAR(out.y, c.pushY, 1e-5) << c.what;
    }
}

// Init clears the colliding flag and sets position and half sizes; the owner is held weakly, so
// dropping the last shared pointer expires it.
TEST(CollisionShapes, InitAndOwnerDoNotOwn) {
    auto owner = std::make_shared<ARectangle>(100, 100, 20, 30);
    ACollisionRectangle box;
    box.colliding = true;
    box.Init(0, 13, 20, 18, owner);
    EXPECT_FALSE(box.colliding);
    EXPECT_EQ(box.y, 13);
    EXPECT_EQ(box.halfHeight, 18);
    EXPECT_EQ(box.owner.lock(), owner);
    owner.reset();
    EXPECT_TRUE(box.owner.expired());
}

}  // namespace
