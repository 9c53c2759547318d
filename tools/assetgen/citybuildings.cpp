/*
 * Paints one building's roof, optional street facade and street shadow, using shaders that compute
 * a colour from pixel coordinates. Every helper layers fills back to front, so each later Fill
 * covers the earlier ones. PaintBuilding clips the blocking image to the building's lot, so
 * nothing the helpers draw there spills onto other cells. The roof style picks between a pitched
 * roof built from four shaded facets and a ridge, and a flat roof with per-cell rooftop items or
 * solar panels. The building's seed drives the hashed choices of door, chimney, windows and items.
 */
#include <algorithm>
#include <cmath>

#include "cityart.h"
#include "noise.h"
#include "texture.h"

namespace assetgen {

namespace {

// Indexed by Building::palette (five entries for each roof kind) and by Building::wall (seven
// entries), so those fields must stay inside these ranges; kAwnings is indexed by seed % 4, which
// any seed satisfies.
const Color kPitchedRoofs[] = {Hex(0xb4553a), Hex(0x5d6776), Hex(0x80603f), Hex(0x5a9a85),
                               Hex(0x93403a)};
const Color kFlatRoofs[] = {Hex(0xa4a39c), Hex(0x6c6f75), Hex(0xb9ae96), Hex(0x8f9a8c),
                            Hex(0xa89a8c)};
const Color kWalls[] = {Hex(0xa5503a), Hex(0xe0d0ac), Hex(0xa3a19a), Hex(0xa5bccb),
                        Hex(0xd3a65a), Hex(0xe9e6de), Hex(0xd9a8a0)};
const Color kAwnings[] = {Hex(0xc8382e), Hex(0x2f7d4a), Hex(0x2e5c9a), Hex(0xd9a528)};
const Color kInk = Hex(0x231c1c);

// A pixel-space rectangle given by two corners, not by a corner and a size as IntRect is.
struct Box {
    double x0, y0, x1, y1;
};

// Roof tiles in rows across the slope; the lower edge of each row casts a thin shadow.
// `across` is true on facets that slope east-west, whose rows run north-south.
Shader Shingles(const Color& base, double light, bool across, bool shadowLow, uint32_t seed) {
    return [=](double x, double y) {
        int u = TileLocal(across ? y : x);
        int v = TileLocal(across ? x : y);
        // Rows are 8 pixels deep and tiles 12 wide, with odd rows offset by half a tile; u = 20, v
        // = 10 gives row 1, shifted u 26, col 2 and within 0.25, so there is no lip (with
        // shadowLow false it needs within < 0.25) and no joint (26 % 12 = 2).
        int row = v / 8;
        int col = (u + (row % 2) * 6) / 12 % 4;
        double within = (v % 8) / 8.0;
        double tone = 0.92 + 0.14 * Hash01(col, row, seed);
        // shadowLow moves the dark lip from the upper quarter of each row to the lower quarter.
        bool lip = shadowLow ? within >= 0.75 : within < 0.25;
        bool joint = (u + (row % 2) * 6) % 12 == 0;
        double shade = tone * light * (lip ? 0.8 : 1.0) * (joint ? 0.88 : 1.0);
        return Shade(base, shade);
    };
}

void PaintPitchedRoof(Image& img, const Box& r, const Color& base, bool hip, uint32_t seed) {
    double w = r.x1 - r.x0;
    double h = r.y1 - r.y0;
    // The ridge runs along the longer side. On a hip roof it stops d pixels short of each end: a
    // 144 x 96 roof gets d = min(48, 62) = 48, so the ridge runs from x0 + 48 to x1 - 48 at mid
    // height. On a gable d is 0 and the ridge spans the full length.
    bool alongX = w >= h;
    Point a, b;
    if (alongX) {
        double d = hip ? std::min(h / 2, w / 2 - 10) : 0;
        a = {r.x0 + d, r.y0 + h / 2};
        b = {r.x1 - d, r.y0 + h / 2};
    } else {
        double d = hip ? std::min(w / 2, h / 2 - 10) : 0;
        a = {r.x0 + w / 2, r.y0 + d};
        b = {r.x0 + w / 2, r.y1 - d};
    }
    Point nw{r.x0, r.y0}, ne{r.x1, r.y0}, se{r.x1, r.y1}, sw{r.x0, r.y1};
    // A dark base under everything, so any pixel the facet polygons miss shows as a dark seam.
    Fill(img, Rect(r.x0, r.y0, r.x1, r.y1), Shade(base, 0.4));
    if (alongX) {
        // Each facet has its own light factor. On a gable the two end triangles collapse to lines,
        // because a and b lie on the short edges, which leaves two facets.
        Fill(img, Polygon({nw, ne, b, a}), Shingles(base, 1.12, false, false, seed));
        Fill(img, Polygon({a, b, se, sw}), Shingles(base, 0.78, false, true, seed));
        Fill(img, Polygon({nw, a, sw}), Shingles(base, 0.98, true, false, seed));
        Fill(img, Polygon({ne, se, b}), Shingles(base, 0.86, true, true, seed));
    } else {
        Fill(img, Polygon({nw, a, b, sw}), Shingles(base, 1.04, true, false, seed));
        Fill(img, Polygon({ne, se, b, a}), Shingles(base, 0.8, true, true, seed));
        Fill(img, Polygon({nw, ne, a}), Shingles(base, 1.12, false, false, seed));
        Fill(img, Polygon({sw, b, se}), Shingles(base, 0.76, false, true, seed));
    }
    // Hips and ridge, capped with lighter tiles.
    Color cap = Shade(base, 1.25);
    if (hip) {
        // Hip lines run from each corner to the nearer ridge end.
        for (auto [from, to] : {std::pair{nw, a}, {sw, a}, {ne, b}, {se, b}}) {
            Fill(img, Capsule(from, to, 1.6), Shade(base, 0.55));
        }
    }
    // A wide dark capsule under a narrower capped one leaves a 1.2-pixel dark rim along each side
    // of the ridge.
    Fill(img, Capsule(a, b, 3.6), Shade(base, 0.45));
    Fill(img, Capsule(a, b, 2.4), cap);
    if (!hip) {
        // Gable ends: a white barge board along the two short sides.
        Shape left = alongX ? Rect(r.x0, r.y0, r.x0 + 3, r.y1) : Rect(r.x0, r.y0, r.x1, r.y0 + 3);
        Shape right = alongX ? Rect(r.x1 - 3, r.y0, r.x1, r.y1) : Rect(r.x0, r.y1 - 3, r.x1, r.y1);
        Fill(img, left, Hex(0xe8e2d4));
        Fill(img, right, Hex(0xc4beb0));
    }
}

// The chimney is an ink outline, a grained brick body and a dark flue opening set above its
// centre.
void PaintChimney(Image& img, double cx, double cy) {
    Fill(img, Rect(cx - 7, cy - 8, cx + 7, cy + 8), kInk);
    Fill(img, Rect(cx - 5.5, cy - 6.5, cx + 5.5, cy + 6.5), Grain(Hex(0x9a4a36), 0.1, 0.15, 7, 4));
    Fill(img, Rect(cx - 3.5, cy - 4.5, cx + 3.5, cy + 2.5), Hex(0x2a2220));
    // Its shadow falls down the slope to the right.
    Fill(img, Polygon({{cx + 7, cy - 6}, {cx + 14, cy}, {cx + 14, cy + 14}, {cx + 7, cy + 8}}),
         Hex(0x000000, 0.25));
}

void PaintRoofWindow(Image& img, double cx, double cy) {
    Fill(img, Rect(cx - 8, cy - 7, cx + 8, cy + 7), kInk);
    Fill(img, Rect(cx - 6.5, cy - 5.5, cx + 6.5, cy + 5.5), Hex(0xd8d2c4));
    Fill(img, Rect(cx - 5, cy - 4, cx + 5, cy + 4), Hex(0x5c7f9c));
    Fill(img,
         Polygon({{cx - 5, cy + 2},
                  {cx + 1, cy - 4},
                  {cx + 4, cy - 4},
                  {cx - 2, cy + 4},
                  {cx - 5, cy + 4}}),
         Hex(0xdbeaf5, 0.55));
}

void PaintRooftopItem(Image& img, double cx, double cy, int item, const Color& roof) {
    switch (item) {
        // item comes from PaintFlatRoof's roll, 0 to 3; any value other than 0, 1 or 2 paints the
        // water tank. Each shadow is filled first and offset down and right, so the object covers
        // part of it.
        case 0:  // air conditioner
            Fill(img, Rect(cx - 9 + 3, cy - 7 + 3, cx + 9 + 3, cy + 7 + 3), Hex(0x000000, 0.25));
            Fill(img, Rect(cx - 10, cy - 8, cx + 10, cy + 8), kInk);
            Fill(img, Rect(cx - 8.5, cy - 6.5, cx + 8.5, cy + 6.5), Hex(0xc9ccd0));
            Fill(img, Ellipse(cx + 2, cy, 5, 5), Hex(0x55595f));
            Fill(img, Ellipse(cx + 2, cy, 1.5, 1.5), Hex(0xc9ccd0));
            break;
        case 1:  // skylight
            Fill(img, Rect(cx - 11, cy - 8, cx + 11, cy + 8), kInk);
            Fill(img, Rect(cx - 9.5, cy - 6.5, cx + 9.5, cy + 6.5), Hex(0x7fa7c4));
            Fill(img,
                 Polygon({{cx - 8, cy + 5}, {cx + 2, cy - 6}, {cx + 6, cy - 6}, {cx - 4, cy + 5}}),
                 Hex(0xdbeaf5, 0.7));
            break;
        case 2:  // vent pipes
            for (double dx : {-6.0, 6.0}) {
                Fill(img, Ellipse(cx + dx + 2, cy + 3, 5, 5), Hex(0x000000, 0.25));
                Fill(img, Ellipse(cx + dx, cy, 5, 5), kInk);
                Fill(img, Ellipse(cx + dx, cy, 3.8, 3.8), Hex(0x9a9ea4));
                Fill(img, Ellipse(cx + dx, cy, 2, 2), Hex(0x3a3c40));
            }
            break;
        default:  // water tank
            Fill(img, Ellipse(cx + 4, cy + 4, 14, 14), Hex(0x000000, 0.25));
            Fill(img, Ellipse(cx, cy, 14, 14), kInk);
            // The tank's shading is computed per pixel by RoundLight around its centre.
            Fill(img, Ellipse(cx, cy, 12.5, 12.5), [=](double x, double y) {
                return Shade(Hex(0x8a6a4a), RoundLight(x, y, cx, cy, 12.5));
            });
            // The tank's centre takes the roof colour, darkened.
            Fill(img, Ellipse(cx, cy, 4, 4), Shade(roof, 0.6));
            break;
    }
}

void PaintFlatRoof(Image& img, const Box& r, const Color& base, bool solar, uint32_t seed) {
    // Nested insets: a 2-pixel ink border, a lighter 5-pixel rim and the grained surface from 7
    // pixels in.
    Fill(img, Rect(r.x0, r.y0, r.x1, r.y1), kInk);
    Fill(img, Rect(r.x0 + 2, r.y0 + 2, r.x1 - 2, r.y1 - 2), Shade(base, 1.22));
    Fill(img, Rect(r.x0 + 7, r.y0 + 7, r.x1 - 7, r.y1 - 7), Grain(base, 0.12, 0.22, seed % 4, 6));
    // The parapet shades the roof along its north and west sides.
    Fill(img, Rect(r.x0 + 7, r.y0 + 7, r.x1 - 7, r.y0 + 11), Hex(0x000000, 0.22));
    Fill(img, Rect(r.x0 + 7, r.y0 + 11, r.x0 + 11, r.y1 - 7), Hex(0x000000, 0.22));
    // Only whole cells count, so a part cell at the edge gets nothing.
    int cols = static_cast<int>((r.x1 - r.x0) / kTile);
    int rows = static_cast<int>((r.y1 - r.y0) / kTile);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            double cx = r.x0 + i * kTile + 24;
            double cy = r.y0 + j * kTile + 24;
            // On solar roofs every cell gets two panels, 11 pixels either side of the point 24
            // pixels into the cell, and no rooftop item.
            if (solar) {
                for (double dx : {-11.0, 11.0}) {
                    Fill(img, Rect(cx + dx - 9, cy - 10, cx + dx + 9, cy + 12), kInk);
                    Fill(img, Rect(cx + dx - 8, cy - 9, cx + dx + 8, cy + 11),
                         [=](double x, double y) {
                             bool line = TileLocal(x) % 4 == 0 || TileLocal(y) % 5 == 0;
                             return line ? Hex(0x6c8cb4) : Hex(0x2a3e66);
                         });
                }
                continue;
            }
            // Rolls 0 to 3 place an item and also choose which one; rolls 4 to 9 leave the cell
            // bare.
            uint32_t roll = Hash(i, j, seed) % 10;
            if (roll < 4) {
                PaintRooftopItem(img, cx, cy, static_cast<int>(roll), base);
            }
        }
    }
}

// Courses of blocks, every other course shifted by half a block, with joints
// of the given colour and a slight tone per block.
Shader Masonry(Color base, int course, int block, double toneLow, double toneRange, int seed,
               Color joint) {
    return [=](double x, double y) {
        int lx = TileLocal(x);
        int ly = TileLocal(y);
        // Joints lie on the first row of each course and wherever shifted is a multiple of block.
        // With brick (course 6, block 12), ly = 8 is row 1, so x shifts by 6 and the vertical
        // joints fall at lx = 6, 18, …; in row 0 they fall at lx = 0, 12, …
        int row = ly / course;
        int shifted = lx + (row % 2) * (block / 2);
        bool isJoint = ly % course == 0 || shifted % block == 0;
        // The tone is hashed per block, from (shifted / block, row), so every pixel of a block
        // shares it.
        double tone = toneLow + toneRange * Hash01(shifted / block, row, seed);
        return isJoint ? joint : Shade(base, tone);
    };
}

// wall must be 0 to 6; 0 and 2 get masonry, and the rest get plain grain seeded with 9 + wall.
Shader WallTexture(int wall) {
    const Color base = kWalls[wall];
    if (wall == 0) {  // brick
        return Masonry(base, 6, 12, 0.92, 0.14, 3, Hex(0xcfc2b0));
    }
    if (wall == 2) {  // stone blocks
        return Masonry(base, 12, 16, 0.9, 0.16, 5, Shade(base, 0.72));
    }
    return Grain(base, 0.06, 0.08, 9 + wall, 6);
}

void PaintWindow(Image& img, double x0, double y0, double x1, double y1, bool flowers) {
    // The ink frame reaches 3 pixels below y1, so it backs the sill drawn later.
    Fill(img, Rect(x0 - 1, y0 - 1, x1 + 1, y1 + 3), kInk);
    Fill(img, Rect(x0, y0, x1, y1), Hex(0xf1ece0));
    Fill(img, Rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2), [=](double, double y) {
        // The glass blends between the two blues as t goes from 0 at the top to 1 at the bottom.
        double t = (y - y0) / (y1 - y0);
        return Mix(Hex(0x8fb4cf), Hex(0x4a6f8c), t);
    });
    Fill(img, Polygon({{x0 + 2, y1 - 6}, {x1 - 6, y0 + 2}, {x1 - 3, y0 + 2}, {x0 + 2, y1 - 3}}),
         Hex(0xffffff, 0.35));
    double mx = (x0 + x1) / 2;
    Fill(img, Rect(mx - 0.75, y0 + 2, mx + 0.75, y1 - 2), Hex(0xf1ece0));
    Fill(img, Rect(x0 - 2, y1, x1 + 2, y1 + 2.5), Hex(0xd9d2c4));
    if (flowers) {
        Fill(img, Rect(x0 - 1, y1 + 2.5, x1 + 1, y1 + 5), Hex(0x6a4a30));
        for (int i = 0; i < 4; ++i) {
            // Four flowers spread evenly from x0 + 1.5 to x1 - 1.5; a 12-pixel window gets them at
            // x0 + 1.5, 4.5, 7.5 and 10.5, alternating yellow and red.
            double fx = x0 + 1.5 + i * (x1 - x0 - 3) / 3;
            Fill(img, Ellipse(fx, y1 + 1.5, 1.8, 1.8), i % 2 ? Hex(0xe04848) : Hex(0xf2d03c));
        }
    }
}

void PaintDoor(Image& img, double cx, double y0, double y1) {
    Fill(img, Rect(cx - 10, y0 - 1, cx + 10, y1), kInk);
    Fill(img, Rect(cx - 9, y0, cx + 9, y1), Hex(0xe9e2d2));
    Fill(img, Rect(cx - 7, y0 + 2, cx + 7, y1), Grain(Hex(0x6b4228), 0.08, 0.1, 13, 4));
    Fill(img, Rect(cx - 5, y0 + 4, cx + 5, y0 + 9), Hex(0x8fb4cf));
    // Two lower panels, split by a 1.5-pixel gap at cx.
    Fill(img, Rect(cx - 5, y0 + 12, cx - 0.75, y1 - 3), Hex(0x5a361f));
    Fill(img, Rect(cx + 0.75, y0 + 12, cx + 5, y1 - 3), Hex(0x5a361f));
    Fill(img, Ellipse(cx + 4, y0 + 19, 1.2, 1.2), Hex(0xe8c860));
}

void PaintShopWindow(Image& img, double x0, double y0, double x1, double y1, uint32_t seed) {
    Fill(img, Rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1), kInk);
    Fill(img, Rect(x0, y0, x1, y1), Hex(0x3c3430));
    Fill(img, Rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2), Hex(0x35596e));
    // Goods on display behind the glass.
    const Color goods[] = {Hex(0xd9534f), Hex(0xf0ad4e), Hex(0x5cb85c), Hex(0xe8e0d0)};
    for (int i = 0; i < 4; ++i) {
        // Four items a quarter of the inner width apart; for the 40-pixel window PaintFacade asks
        // for, gx is x0 + 5, 12.5, 20 and 27.5. Heights are 5 plus 5 × Hash01, and colours rotate
        // with the seed.
        double gx = x0 + 5 + i * (x1 - x0 - 10) / 4;
        double gh = 5 + 5 * Hash01(i, 0, seed);
        Fill(img, Rect(gx, y1 - 3 - gh, gx + 6, y1 - 3), goods[(i + seed) % 4]);
    }
    Fill(img, Polygon({{x0 + 3, y1 - 4}, {x0 + 14, y0 + 3}, {x0 + 20, y0 + 3}, {x0 + 9, y1 - 4}}),
         Hex(0xffffff, 0.22));
}

void PaintAwning(Image& img, double x0, double x1, double y0, const Color& color) {
    double y1 = y0 + 11;
    Fill(img, Rect(x0, y0 - 1, x1, y1 + 1), kInk);
    // Stripes alternate every 6 local pixels across an 11-pixel band.
    Fill(img, Rect(x0 + 1, y0, x1 - 1, y1),
         [=](double x, double) { return (TileLocal(x) / 6) % 2 ? Hex(0xf3efe6) : color; });
    // Scalloped hem.
    for (double sx = x0 + 3; sx < x1 - 1; sx += 6) {
        // Each scallop uses the same stripe test at its centre, so it matches the stripe above it.
        bool white = (TileLocal(sx) / 6) % 2;
        Fill(img, Ellipse(sx, y1, 3.4, 3.4), kInk);
        Fill(img, Ellipse(sx, y1, 2.6, 2.6), white ? Hex(0xf3efe6) : color);
    }
    // A translucent strip 4 to 8 pixels below the band.
    Fill(img, Rect(x0 + 1, y1 + 4, x1 - 1, y1 + 8), Hex(0x000000, 0.2));
}

void PaintFacade(Image& img, const Box& r, const Building& b) {
    int cells = static_cast<int>((r.x1 - r.x0) / kTile);
    Fill(img, Rect(r.x0, r.y0, r.x1, r.y1), WallTexture(b.wall));
    // The top 7 rows darken, with alpha falling from 0.45 to 0; the 5-pixel base strip below is
    // where door bottoms end.
    Fill(img, Rect(r.x0, r.y0, r.x1, r.y0 + 7),
         [=](double, double y) { return Hex(0x000000, 0.45 * (1 - (y - r.y0) / 7)); });
    Fill(img, Rect(r.x0, r.y1 - 5, r.x1, r.y1), Hex(0x6f6a64));
    // One cell holds the door: seed 7 across 3 cells puts it in cell 1.
    int door = static_cast<int>(b.seed % static_cast<uint32_t>(cells));
    for (int i = 0; i < cells; ++i) {
        double X = r.x0 + i * kTile;
        if (b.shop) {
            // Shop doors and windows start lower than house ones because the awning, painted after
            // them, covers the facade down to r.y0 + 14 and its hem a little further.
            if (i == door) {
                PaintDoor(img, X + 24, r.y0 + 16, r.y1 - 5);
            } else {
                PaintShopWindow(img, X + 4, r.y0 + 17, X + 44, r.y1 - 7, b.seed);
            }
        } else if (i == door) {
            PaintDoor(img, X + 24, r.y0 + 12, r.y1 - 5);
        } else {
            // Both windows of a cell share one flower choice, keyed by cell index and seed.
            bool flowers = Hash(i, 1, b.seed) % 3 == 0;
            PaintWindow(img, X + 7, r.y0 + 11, X + 19, r.y0 + 30, flowers);
            PaintWindow(img, X + 29, r.y0 + 11, X + 41, r.y0 + 30, flowers);
        }
    }
    if (b.shop) {
        PaintAwning(img, r.x0 + 2, r.x1 - 2, r.y0 + 3, kAwnings[b.seed % 4]);
    }
    // Ink strips 2 pixels wide close off both ends of the facade.
    Fill(img, Rect(r.x0, r.y0, r.x0 + 2, r.y1), kInk);
    Fill(img, Rect(r.x1 - 2, r.y0, r.x1, r.y1), kInk);
}

}  // namespace

void PaintBuilding(Image& blocking, Image& ground, const Building& b) {
    // The lot in pixels; the shadow below goes to the ground image, outside the clip set next,
    // which is why it can reach 14 pixels past lot.x1.
    Box lot{b.cells.x * 1.0 * kTile, b.cells.y * 1.0 * kTile, (b.cells.x + b.cells.w) * 1.0 * kTile,
            (b.cells.y + b.cells.h) * 1.0 * kTile};
    // Shadow on the street to the east; it only shows where no roof covers it.
    Fill(ground,
         Polygon({{lot.x1, lot.y0 + 10},
                  {lot.x1 + 14, lot.y0 + 24},
                  {lot.x1 + 14, lot.y1},
                  {lot.x1, lot.y1}}),
         Hex(0x000000, 0.22));
    blocking.SetClip({b.cells.x * kTile, b.cells.y * kTile, b.cells.w * kTile, b.cells.h * kTile});
    Box roof = lot;
    // A facade takes the lot's bottom row of cells, and the roof shrinks by one cell to sit above
    // it.
    if (b.facade) {
        roof.y1 -= kTile;
        PaintFacade(blocking, {lot.x0, roof.y1, lot.x1, lot.y1}, b);
    }
    switch (b.roof) {
        case RoofStyle::Gable:
        case RoofStyle::Hip: {
            const Color base = kPitchedRoofs[b.palette];
            // The shingle seed depends only on the palette, so roofs of the same colour share a
            // tile pattern.
            PaintPitchedRoof(blocking, roof, base, b.roof == RoofStyle::Hip, 17 + b.palette);
            int cols = b.cells.w;
            // Even seeds on roofs at least three cells wide get a chimney in the second cell.
            if (b.seed % 2 == 0 && cols >= 3) {
                PaintChimney(blocking, roof.x0 + kTile + 24, roof.y0 + 20);
            }
            // Windows in the sunny-side-down slope of long roofs.
            if (roof.x1 - roof.x0 >= roof.y1 - roof.y0 && roof.y1 - roof.y0 >= 2 * kTile) {
                // A quarter of the roof height above its bottom edge. Starting at 1 and stopping
                // before cols - 1 skips the end cells, and Hash % 3 == 0 picks which inner cells
                // get a window.
                double y = roof.y1 - (roof.y1 - roof.y0) / 4;
                for (int i = 1; i + 1 < cols; ++i) {
                    if (Hash(i, 3, b.seed) % 3 == 0) {
                        PaintRoofWindow(blocking, roof.x0 + i * kTile + 24, y);
                    }
                }
            }
            break;
        }
        case RoofStyle::Flat:
        case RoofStyle::Solar:
            PaintFlatRoof(blocking, roof, kFlatRoofs[b.palette], b.roof == RoofStyle::Solar,
                          b.seed);
            break;
    }
    // A 1.5-pixel ink outline round the roof box, drawn last so it covers every roof detail; the
    // ResetClip after it lets later painters on the blocking layer draw outside this lot.
    Fill(blocking,
         Minus(Rect(roof.x0, roof.y0, roof.x1, roof.y1),
               Rect(roof.x0 + 1.5, roof.y0 + 1.5, roof.x1 - 1.5, roof.y1 - 1.5)),
         kInk);
    blocking.ResetClip();
}

}  // namespace assetgen
