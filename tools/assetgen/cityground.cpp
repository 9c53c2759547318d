/*
 * Paints the ground layer cell by cell: PaintGround reads each cell's Ground kind and passes road,
 * sidewalk, path and plaza cells to their painters, filling grass and water directly. Surface
 * textures are shaders of pixel coordinates that mostly read TileLocal coordinates and hashed
 * values, so neighbouring cells and slabs vary. CellShape builds the inset, corner-rounded
 * outlines that sidewalks use where they meet road and paths use where they meet grass.
 * PaintDecorations then scatters small details such as drains, puddles and flowers onto the
 * walking layer.
 */
#include <cmath>

#include "cityart.h"
#include "noise.h"
#include "texture.h"

namespace assetgen {

namespace {

const Color kAsphalt = Hex(0x54575c);
const Color kGutter = Hex(0x2e2f33);
const Color kCurb = Hex(0xcdc8bd);
const Color kPaving = Hex(0xb5afa3);
const Color kGrass = Hex(0x5e9a44);
const Color kGravel = Hex(0xcbb68c);
const Color kPlaza = Hex(0xcdb896);
const Color kMarking = Hex(0xeae7dc);
const Color kCentreLine = Hex(0xe6c65a);

int Variant(int x, int y, uint32_t salt) {
    // Yields 0, 1 or 2. PaintPath and PaintGround both use salt 5 for grass, so a path's grass
    // underlay is chosen the same way as a grass cell's.
    return static_cast<int>(Hash(x, y, salt) % 3);
}

Shader Asphalt() {
    return Grain(kAsphalt, 0.10, 0.10, 11, 6);
}

Shader Grass(int variant) {
    Shader base = Grain(kGrass, 0.16, 0.10, 21 + variant, 8);
    return [=](double x, double y) {
        int lx = TileLocal(x);
        int ly = TileLocal(y);
        // Short blades: a few pixels of darker and lighter green.
        double blade = Hash01(lx / 2, ly / 3, 23 + variant);
        Color c = base(x, y);
        if (blade > 0.93) {
            return Shade(c, 1.18);
        }
        if (blade < 0.06) {
            return Shade(c, 0.82);
        }
        return c;
    };
}

Shader Paving(int variant) {
    return [=](double x, double y) {
        int lx = TileLocal(x);
        int ly = TileLocal(y);
        // The slabs are 24 pixels square, with a darker joint line on every multiple of 24. lx =
        // 30, ly = 50 lies in slab (1, 2), off the joints, with the tone hashed from that slab
        // plus up to ±0.03 of per-pixel grain.
        if (lx % 24 == 0 || ly % 24 == 0) {
            return Shade(kPaving, 0.78);
        }
        double tone = 0.95 + 0.08 * Hash01(lx / 24, ly / 24, 31 + variant);
        double grain = (Hash01(lx, ly, 33) - 0.5) * 0.06;
        return Shade(kPaving, tone + grain);
    };
}

Shader Gravel() {
    Shader base = Grain(kGravel, 0.08, 0.16, 41, 6);
    return [=](double x, double y) {
        // Pebbles are 2 × 2 pixel blocks whose hash exceeds 0.9, darkened to 0.85.
        double pebble = Hash01(TileLocal(x) / 2, TileLocal(y) / 2, 43);
        Color c = base(x, y);
        return pebble > 0.9 ? Shade(c, 0.85) : c;
    };
}

Shader PlazaStone(double fx, double fy) {
    return [=](double x, double y) {
        int lx = TileLocal(x);
        int ly = TileLocal(y);
        // r is the pixel distance from the fountain centre; inside either ring, joints darken
        // further and stones blend 60% toward a brown.
        double r = std::hypot(x - fx, y - fy);
        // Two dark rings laid around the fountain.
        bool ring = (r > 78 && r < 88) || (r > 132 && r < 140);
        if (lx % 16 == 0 || ly % 16 == 0) {
            return Shade(kPlaza, ring ? 0.62 : 0.8);
        }
        double tone = 0.93 + 0.1 * Hash01(lx / 16, ly / 16, 51);
        Color c = Shade(kPlaza, tone + (Hash01(lx, ly, 53) - 0.5) * 0.05);
        return ring ? Shade(Mix(c, Hex(0x8c7b66), 0.6), 1.0) : c;
    };
}

// The cell shrunk by `inset` on the sides in `cut` (N, E, S, W), with its corner rounded
// where two cut sides meet.
Shape CellShape(double X, double Y, const bool cut[4], double inset, double radius) {
    double x0 = X + (cut[3] ? inset : 0);
    double y0 = Y + (cut[0] ? inset : 0);
    double x1 = X + kTile - (cut[1] ? inset : 0);
    double y1 = Y + kTile - (cut[2] ? inset : 0);
    // The rounding radius shrinks with the inset, so nested outlines keep a common corner centre;
    // it never goes below 0.5. Radius 18 at inset 6 gives r = 12.
    double r = std::max(radius - inset, 0.5);
    bool n = cut[0], e = cut[1], s = cut[2], w = cut[3];
    return {x0, y0, x1, y1, [=](double x, double y) {
                if (x < x0 || x >= x1 || y < y0 || y >= y1) {
                    return false;
                }
                // (cx, cy) is the pixel clamped into the rectangle shrunk by r. Only in a corner
                // zone do both coordinates move, and there a pixel survives only within r of the
                // clamped point, if both sides meeting at that corner are cut. With n and w cut
                // and r 12, pixel (x0, y0) clamps to (x0 + 12, y0 + 12), about 17 away, so it is
                // dropped. Along a straight edge the distance stays under r, so the test passes.
                double cx = x < x0 + r ? x0 + r : x > x1 - r ? x1 - r : x;
                double cy = y < y0 + r ? y0 + r : y > y1 - r ? y1 - r : y;
                bool rounded = (cx < x && cy < y) ? s && e
                               : (cx < x)         ? n && e
                               : (cy < y)         ? s && w
                                                  : n && w;
                return !rounded || std::hypot(x - cx, y - cy) <= r;
            }};
}

void PaintRoad(Image& img, const CityLayout& city, int x, int y) {
    double X = x * kTile;
    double Y = y * kTile;
    Fill(img, Rect(X, Y, X + kTile, Y + kTile), Asphalt());
    bool avenue = city.InAvenue(x, y);
    bool road = city.InRoad(x, y);
    Shader paint = Grain(kMarking, 0.1, 0.15, 61, 4);
    // Three 8-pixel bars, 16 apart, starting 4 in; on road cells each bar runs across the cell
    // horizontally, otherwise vertically.
    if (city.IsCrossing(x, y)) {
        for (int i = 0; i < 3; ++i) {
            double o = 4 + 16 * i;
            Shape bar = road ? Rect(X + 6, Y + o, X + 42, Y + o + 8)
                             : Rect(X + o, Y + 6, X + o + 8, Y + 42);
            Fill(img, bar, paint);
        }
        return;
    }
    // It also returns when neither holds, leaving bare asphalt.
    if (avenue == road) {
        return;  // the junction itself stays plain
    }
    Shader centre = Grain(kCentreLine, 0.08, 0.12, 63, 4);
    // The dash sits on the edge shared with the road cell below (or to the right, for avenues)
    // when there is one, otherwise on the top (or left) edge.
    if (road) {
        bool upper = city.IsRoad(x, y + 1);
        double edge = upper ? Y + kTile - 2 : Y;
        Fill(img, Rect(X + 12, edge, X + 36, edge + 2), centre);
    } else {
        bool left = city.IsRoad(x + 1, y);
        double edge = left ? X + kTile - 2 : X;
        Fill(img, Rect(edge, Y + 12, edge + 2, Y + 36), centre);
    }
}

void PaintSidewalk(Image& img, const CityLayout& city, int x, int y) {
    double X = x * kTile;
    double Y = y * kTile;
    // In N, E, S, W order, a side is cut where the neighbour is road.
    bool cut[4] = {city.IsRoad(x, y - 1), city.IsRoad(x + 1, y), city.IsRoad(x, y + 1),
                   city.IsRoad(x - 1, y)};
    // The asphalt fills the corners that the rounding removes; a sidewalk with no road neighbour
    // skips it.
    if (cut[0] || cut[1] || cut[2] || cut[3]) {
        Fill(img, Rect(X, Y, X + kTile, Y + kTile), Asphalt());
    }
    const double radius = 18;
    // Three nested outlines: gutter from the edge, curb from 1.5 in and paving from 6 in, so a
    // 1.5-pixel gutter and a 4.5-pixel curb show only on sides facing road.
    Fill(img, CellShape(X, Y, cut, 0, radius), kGutter);
    Fill(img, CellShape(X, Y, cut, 1.5, radius), Grain(kCurb, 0.06, 0.08, 71, 6));
    Fill(img, CellShape(X, Y, cut, 6, radius), Paving(Variant(x, y, 3)));
}

void PaintPath(Image& img, const CityLayout& city, int x, int y) {
    double X = x * kTile;
    double Y = y * kTile;
    // A neighbour outside the map counts as not grass, so map edges are never cut.
    auto grassy = [&](int cx, int cy) {
        return city.Inside(cx, cy) && city.GroundAt(cx, cy) == Ground::Grass;
    };
    bool cut[4] = {grassy(x, y - 1), grassy(x + 1, y), grassy(x, y + 1), grassy(x - 1, y)};
    // The grass shows through at the insets and rounded corners; the darker gravel fill from inset
    // 4 leaves a 1.5-pixel rim around the gravel from 5.5.
    Fill(img, Rect(X, Y, X + kTile, Y + kTile), Grass(Variant(x, y, 5)));
    Fill(img, CellShape(X, Y, cut, 4, 14), Shade(kGravel, 0.8));
    Fill(img, CellShape(X, Y, cut, 5.5, 14), Gravel());
}

void PaintPlaza(Image& img, const CityLayout& city, int x, int y) {
    double X = x * kTile;
    double Y = y * kTile;
    // The fountain's centre in pixels, passed to PlazaStone for the rings.
    double fx = (city.fountain.x + city.fountain.w / 2.0) * kTile;
    double fy = (city.fountain.y + city.fountain.h / 2.0) * kTile;
    Fill(img, Rect(X, Y, X + kTile, Y + kTile), PlazaStone(fx, fy));
    // A kerb of darker stone where the plaza meets the sidewalk.
    const Color border = Hex(0x8f806c);
    const IntRect& p = city.plaza;
    // A 3-pixel kerb on each side of the cell that lies on the plaza rectangle's outer edge;
    // corner cells get two.
    if (y == p.y) {
        Fill(img, Rect(X, Y, X + kTile, Y + 3), border);
    }
    if (y == p.y + p.h - 1) {
        Fill(img, Rect(X, Y + kTile - 3, X + kTile, Y + kTile), border);
    }
    if (x == p.x) {
        Fill(img, Rect(X, Y, X + 3, Y + kTile), border);
    }
    if (x == p.x + p.w - 1) {
        Fill(img, Rect(X + kTile - 3, Y, X + kTile, Y + kTile), border);
    }
}

}  // namespace

void PaintGround(Image& img, const CityLayout& city) {
    for (int y = 0; y < city.rows; ++y) {
        for (int x = 0; x < city.cols; ++x) {
            double X = x * kTile;
            double Y = y * kTile;
            switch (city.GroundAt(x, y)) {
                case Ground::Road: PaintRoad(img, city, x, y); break;
                case Ground::Sidewalk: PaintSidewalk(img, city, x, y); break;
                case Ground::Grass:
                    Fill(img, Rect(X, Y, X + kTile, Y + kTile), Grass(Variant(x, y, 5)));
                    break;
                case Ground::Path: PaintPath(img, city, x, y); break;
                case Ground::Plaza: PaintPlaza(img, city, x, y); break;
                case Ground::Water:
                    Fill(img, Rect(X, Y, X + kTile, Y + kTile), Hex(0x2f5f7a));
                    break;
            }
        }
    }
}

void PaintDecorations(Image& img, const CityLayout& city) {
    const Color flowerColors[] = {Hex(0xe04848), Hex(0xf2d03c), Hex(0xf4f0f0), Hex(0x9a5ad0),
                                  Hex(0xf08ab0)};
    const Color leafColors[] = {Hex(0xd07a2a), Hex(0xb8502a), Hex(0xe0b040)};
    for (const Decoration& d : city.decorations) {
        double X = d.x * kTile;
        double Y = d.y * kTile;
        // v is 0 to 2 per cell and keys every hashed position and colour in this cell.
        int v = static_cast<int>(Hash(d.x, d.y, 91) % 3);
        // Each (i, salt) gives a point 8 + 32 × Hash01 pixels into the cell on each axis.
        auto spot = [&](int i, int salt) {
            return Point{X + 8 + 32 * Hash01(i, v, salt), Y + 8 + 32 * Hash01(i, v, salt + 1)};
        };
        switch (d.kind) {
            case Decor::Manhole: {
                double cx = X + 24, cy = Y + 24;
                Fill(img, Ellipse(cx, cy, 10.5, 10.5), Hex(0x24262a));
                Fill(img, Ellipse(cx, cy, 9, 9), Grain(Hex(0x4a4c50), 0.1, 0.1, 93, 4));
                for (int i = -1; i <= 1; ++i) {
                    Fill(img, Rect(cx - 7, cy + i * 4 - 0.7, cx + 7, cy + i * 4 + 0.7),
                         Hex(0x34363a));
                }
                break;
            }
            case Decor::Drain: {
                // The grate goes on the first road side in the order top, bottom, left, right; a
                // drain cell with no road neighbour paints nothing.
                bool top = city.IsRoad(d.x, d.y - 1);
                bool bottom = city.IsRoad(d.x, d.y + 1);
                bool left = city.IsRoad(d.x - 1, d.y);
                bool right = city.IsRoad(d.x + 1, d.y);
                if (!(top || bottom || left || right)) {
                    break;
                }
                Shape grate = top      ? Rect(X + 16, Y + 7, X + 32, Y + 14)
                              : bottom ? Rect(X + 16, Y + 34, X + 32, Y + 41)
                              : left   ? Rect(X + 7, Y + 16, X + 14, Y + 32)
                                       : Rect(X + 34, Y + 16, X + 41, Y + 32);
                Fill(img, grate, Hex(0x2a2b2e));
                bool horizontal = top || bottom;
                for (int i = 0; i < 4; ++i) {
                    // Four 1.5-pixel slots at offsets 2.5, 6, 9.5 and 13 along the grate's long
                    // side.
                    double o = 2.5 + i * 3.5;
                    Shape slot = horizontal ? Rect(grate.x0 + o, grate.y0 + 1.5, grate.x0 + o + 1.5,
                                                   grate.y1 - 1.5)
                                            : Rect(grate.x0 + 1.5, grate.y0 + o, grate.x1 - 1.5,
                                                   grate.y0 + o + 1.5);
                    Fill(img, slot, Hex(0x6a6c70));
                }
                break;
            }
            case Decor::Litter: {
                Point p = spot(0, 95);
                Fill(img,
                     Polygon({{p.x - 4, p.y - 3},
                              {p.x + 4, p.y - 4},
                              {p.x + 5, p.y + 3},
                              {p.x - 3, p.y + 4}}),
                     Hex(0xf2efe6));
                Point q = spot(1, 97);
                Fill(img, Ellipse(q.x, q.y, 2.6, 2.6), Hex(0xc03a30));
                break;
            }
            case Decor::Puddle: {
                Point p = spot(0, 99);
                Fill(img, Ellipse(p.x, p.y, 11, 6), Hex(0x8fb0c8, 0.45));
                Fill(img, Ellipse(p.x - 3, p.y - 1.5, 4, 1.5), Hex(0xe8f2ff, 0.5));
                break;
            }
            case Decor::Flowers:
                for (int i = 0; i < 5; ++i) {
                    Point p = spot(i, 101);
                    Fill(img, Ellipse(p.x + 1, p.y + 2, 2.2, 1.6), Hex(0x2f6a2a));
                    Fill(img, Ellipse(p.x, p.y, 2.2, 2.2), flowerColors[(i + v) % 5]);
                    Fill(img, Ellipse(p.x, p.y, 0.8, 0.8), Hex(0xfff2a0));
                }
                break;
            case Decor::Leaves:
                for (int i = 0; i < 5; ++i) {
                    Point p = spot(i, 103);
                    // Each leaf is a 3-pixel capsule at a hashed angle between 0 and 3.14 radians.
                    double a = Hash01(i, v, 105) * 3.14;
                    Point e{p.x + std::cos(a) * 3, p.y + std::sin(a) * 3};
                    Fill(img, Capsule(p, e, 1.6), leafColors[(i + v) % 3]);
                }
                break;
        }
    }
}

}  // namespace assetgen
