/*
 * Paints the natural and street-furniture pieces of the city in pixels, at kTile pixels per layout
 * cell. Each piece is a stack of Fill calls in which later fills cover earlier ones. The usual
 * order is a translucent shadow, then an outline in kInk drawn slightly larger, then the coloured
 * body from a per-pixel shader, then highlights. Shaders are lambdas of the pixel position that
 * mix lighting, noise and hashes with fixed seeds. PaintTree and PaintPine share FoliageOf and
 * Leaves for colour and leaf shading.
 */
#include <cmath>

#include "cityart.h"
#include "noise.h"
#include "texture.h"

namespace assetgen {

namespace {

// Outline colour, filled under a slightly larger copy of most shapes so that a dark rim stays
// visible around them.
const Color kInk = Hex(0x1c2418);

struct Foliage {
    Color leaf;
    Color trunk;
};

// Oak breaks out of the switch to reach the final return, which also serves any kind the switch
// does not list.
Foliage FoliageOf(TreeKind kind) {
    switch (kind) {
        case TreeKind::Pine: return {Hex(0x2f6e45), Hex(0x5a3d26)};
        case TreeKind::Birch: return {Hex(0x86b955), Hex(0xe8e4da)};
        case TreeKind::Blossom: return {Hex(0xe99ab6), Hex(0x5e4030)};
        case TreeKind::Autumn: return {Hex(0xd9822e), Hex(0x5e4030)};
        case TreeKind::Oak: break;
    }
    return {Hex(0x4d8a38), Hex(0x65452c)};
}

Shader Leaves(const Color& leaf, double cx, double cy, double r, uint32_t seed) {
    // Light comes from RoundLight around the crown centre and radius. Subtracting 0.5 from the
    // quarter-tile noise lets it push that light both up and down, scaled by 0.35.
    return [=](double x, double y) {
        double light = RoundLight(x, y, cx, cy, r);
        double n = ValueNoise(x, y, 4, kTile / 4, seed) - 0.5;
        return Shade(leaf, light * (1 + n * 0.35));
    };
}

void PaintPine(Image& img, double cx, double cy, const Foliage& f) {
    // Seen from above: stacked star-shaped tiers, each smaller and lighter.
    for (int tier = 0; tier < 3; ++tier) {
        // The tier radii are 23, 16.5 and 10, with inner points 6 closer in. Each tier is shaded
        // 14 percent lighter than the one below it.
        double outer = 23 - tier * 6.5;
        double inner = outer - 6;
        std::vector<Point> star;
        std::vector<Point> rim;
        // Twenty points alternate between the outer and inner radius, 18 degrees apart, making a
        // ten-pointed star. Each tier is turned by 0.3 radians, and its rim copy is 1.5 pixels
        // larger and filled in ink first to leave an outline.
        for (int i = 0; i < 20; ++i) {
            double a = i * 3.14159265 / 10 + tier * 0.3;
            double rad = (i % 2) ? inner : outer;
            star.push_back({cx + std::cos(a) * rad, cy + std::sin(a) * rad});
            rim.push_back({cx + std::cos(a) * (rad + 1.5), cy + std::sin(a) * (rad + 1.5)});
        }
        Fill(img, Polygon(rim), kInk);
        Fill(img, Polygon(star), Leaves(Shade(f.leaf, 1 + tier * 0.14), cx, cy, outer, 30 + tier));
    }
}

}  // namespace

void PaintTreeShadow(Image& img, double cx, double cy) {
    Fill(img, Ellipse(cx + 6, cy + 10, 21, 10), Hex(0x000000, 0.22));
}

void PaintTree(Image& img, double cx, double cy, TreeKind kind, bool mirrored) {
    Foliage f = FoliageOf(kind);
    // The crown centre sits 12 pixels above cy, and the trunk runs from 2 to 16 below it. Filling
    // the trunk at radius 4.6 in ink and then 3.3 in colour leaves a 1.3-pixel outline.
    double top = cy - 12;
    Fill(img, Capsule({cx, cy + 2}, {cx, cy + 16}, 4.6), kInk);
    Fill(img, Capsule({cx, cy + 2}, {cx, cy + 16}, 3.3), f.trunk);
    if (kind == TreeKind::Pine) {
        PaintPine(img, cx, top, f);
        return;
    }
    // Each lobe is an x offset, a y offset and a radius from the crown centre. Mirroring flips x
    // about 0.5 and squashes y, so the lobe at (-9, 1) moves to (10, 1.8).
    double lobes[][3] = {{-9, 1, 12}, {9, 0, 12}, {0, -8, 13}, {-5, 8, 11}, {6, 8, 11}};
    if (mirrored) {
        for (auto& l : lobes) {
            l[0] = -l[0] + 1;
            l[1] = l[1] * 0.8 + 1;
        }
    }
    // All outlines go down before any leaves, so each lobe's fill covers its neighbours' outlines
    // and ink remains only on the crown's outer edge.
    for (const auto& l : lobes) {
        Fill(img, Ellipse(cx + l[0], top + l[1], l[2] + 1.6, l[2] + 1.6), kInk);
    }
    Shader leaves = Leaves(f.leaf, cx, top, 22, 33 + static_cast<uint32_t>(kind));
    for (const auto& l : lobes) {
        Fill(img, Rough(Ellipse(cx + l[0], top + l[1], l[2], l[2]), 1.2, 35), leaves);
    }
    // Highlights on the sunny side.
    for (const auto& l : lobes) {
        // Each highlight sits 3 pixels up and to the left of its lobe centre, at under half the
        // lobe's radius.
        Fill(img, Ellipse(cx + l[0] - 3, top + l[1] - 3, l[2] * 0.45, l[2] * 0.4),
             WithAlpha(Shade(f.leaf, 1.3), 0.35));
    }
    if (kind == TreeKind::Blossom || kind == TreeKind::Autumn) {
        for (int i = 0; i < 9; ++i) {
            // The speck positions hash only the index and the kind, so every tree of one kind
            // carries the same pattern around its centre.
            double px = cx - 14 + 28 * Hash01(i, 1, static_cast<uint32_t>(kind));
            double py = top - 12 + 24 * Hash01(i, 2, static_cast<uint32_t>(kind));
            Fill(img, Ellipse(px, py, 1.6, 1.6),
                 kind == TreeKind::Blossom ? Hex(0xfff0f4) : Hex(0xf2c24a));
        }
    }
}

void PaintHedges(Image& img, const CityLayout& city) {
    auto hedgeAt = [&](int x, int y) {
        for (const IntRect& h : city.hedges) {
            if (x >= h.x && y >= h.y && x < h.x + h.w && y < h.y + h.h) {
                return true;
            }
        }
        return false;
    };
    Shader leaves = [](double x, double y) {
        double n = ValueNoise(x, y, 4, kTile / 4, 41);
        // Light runs from 1.15 where TileLocal(y) is 0 down toward 0.85 as it nears 48, so each
        // cell's hedge is brighter at the top.
        double light = 0.85 + 0.3 * (1 - TileLocal(y) / 48.0);
        return Shade(Hex(0x3f7a34), light * (0.8 + 0.4 * n));
    };
    for (const IntRect& h : city.hedges) {
        for (int y = h.y; y < h.y + h.h; ++y) {
            for (int x = h.x; x < h.x + h.w; ++x) {
                double X = x * kTile;
                double Y = y * kTile;
                // Reach into neighbouring hedge cells so a run reads as one bush.
                double x0 = X + (hedgeAt(x - 1, y) ? -10 : 5);
                double x1 = X + kTile + (hedgeAt(x + 1, y) ? 10 : -5);
                double y0 = Y + (hedgeAt(x, y - 1) ? -10 : 5);
                double y1 = Y + kTile + (hedgeAt(x, y + 1) ? 10 : -5);
                // Clipping to the cell cuts the 10-pixel reach into a hedge neighbour at the
                // border, where it meets the neighbour's own reach. An open side is inset 5 pixels
                // instead, so the rounded end shows.
                img.SetClip({x * kTile, y * kTile, kTile, kTile});
                Fill(img, Rough(RoundRect(x0, y0 + 4, x1, y1 + 4, 12), 2, 43), Hex(0x000000, 0.25));
                Fill(img, Rough(RoundRect(x0 - 1.5, y0 - 1.5, x1 + 1.5, y1 + 1.5, 13), 2, 43),
                     kInk);
                Fill(img, Rough(RoundRect(x0, y0, x1, y1, 12), 2, 43), leaves);
                img.ResetClip();
            }
        }
    }
}

void PaintPond(Image& img, const IntRect& pond) {
    double cx = (pond.x + pond.w / 2.0) * kTile;
    double cy = (pond.y + pond.h / 2.0) * kTile;
    // A 4 by 3 cell pond gives radii of 92 and 68 pixels.
    double rx = pond.w * kTile / 2.0 - 4;
    double ry = pond.h * kTile / 2.0 - 4;
    auto blob = [=](double grow) {
        double a = rx + grow;
        double b = ry + grow;
        return Shape{cx - a, cy - b, cx + a, cy + b, [=](double x, double y) {
                         double u = std::abs(x - cx) / a;
                         double v = std::abs(y - cy) / b;
                         // Fourth powers give a rounded rectangle rather than an ellipse. grow
                         // changes both radii equally, so the fills below form concentric bands.
                         return u * u * u * u + v * v * v * v <= 1.0;
                     }};
    };
    // From the outside in: an ink rim, a speckled stone band from -1.5 to -7, a 1.5-pixel dark
    // line, then water from -8.5.
    Fill(img, blob(0), kInk);
    Fill(img, blob(-1.5), [](double x, double y) {
        double n = Hash01(TileLocal(x) / 4, TileLocal(y) / 4, 51);
        return Shade(Hex(0xb9ab8e), 0.85 + 0.3 * n);
    });
    Fill(img, blob(-7), Hex(0x2c4f5e));
    Fill(img, blob(-8.5), [=](double x, double y) {
        double u = (x - cx) / rx;
        double v = (y - cy) / ry;
        // depth is the normalised distance from the centre, capped at 1, so the colour moves from
        // the first mix colour at the middle to the second at the rim. Where the sine product is
        // above 0.85, the water is lightened into ripples.
        double depth = std::min(1.0, std::sqrt(u * u + v * v));
        Color c = Mix(Hex(0x2f6f96), Hex(0x5aa2c4), depth);
        double ripple = std::sin((x + y * 0.3) * 0.35) * std::sin(y * 0.5);
        return ripple > 0.85 ? Shade(c, 1.25) : c;
    });
    // Lily pads with one flower.
    const double pads[][2] = {{-0.55, -0.3}, {-0.4, 0.35}, {0.5, 0.3}, {0.2, -0.45}};
    for (int i = 0; i < 4; ++i) {
        double px = cx + pads[i][0] * rx;
        double py = cy + pads[i][1] * ry;
        // Each pad is an ellipse with a wedge cut from its centre to 8 pixels right. Only pad 1
        // gets a flower.
        Fill(img,
             Minus(Ellipse(px, py, 7, 6), Polygon({{px, py}, {px + 8, py - 3}, {px + 8, py + 1}})),
             Hex(0x4f9a3c));
        if (i == 1) {
            Fill(img, Ellipse(px - 1, py - 1, 2.6, 2.6), Hex(0xf6d2e2));
        }
    }
    Fill(img, Ellipse(cx - rx * 0.35, cy - ry * 0.55, rx * 0.25, 2), Hex(0xffffff, 0.35));
}

void PaintFountain(Image& img, const IntRect& fountain) {
    double cx = (fountain.x + fountain.w / 2.0) * kTile;
    double cy = (fountain.y + fountain.h / 2.0) * kTile;
    // For a two-by-two fountain, the basin radius of 46 stays inside its 96-pixel square. Only the
    // offset shadow reaches past it.
    Fill(img, Ellipse(cx + 5, cy + 6, 46, 46), Hex(0x000000, 0.22));
    Fill(img, Ellipse(cx, cy, 46, 46), kInk);
    Fill(img, Ellipse(cx, cy, 44.5, 44.5),
         [=](double x, double y) { return Shade(Hex(0xd8cfbf), RoundLight(x, y, cx, cy, 44.5)); });
    Fill(img, Ellipse(cx, cy, 36.5, 36.5), kInk);
    Fill(img, Ellipse(cx, cy, 35, 35), [=](double x, double y) {
        double r = std::hypot(x - cx, y - cy);
        Color c = Mix(Hex(0x4f9cc4), Hex(0x2f78a6), r / 35);
        // A 1.2-pixel lighter ring appears every 8 pixels of radius.
        return std::fmod(r, 8.0) < 1.2 ? Shade(c, 1.3) : c;
    });
    Fill(img, Ellipse(cx, cy, 13, 13), kInk);
    Fill(img, Ellipse(cx, cy, 11.5, 11.5),
         [=](double x, double y) { return Shade(Hex(0xd8cfbf), RoundLight(x, y, cx, cy, 11.5)); });
    Fill(img, Ellipse(cx, cy, 7, 7), Hex(0x7cc0e0));
    for (int i = 0; i < 12; ++i) {
        double a = i * 3.14159265 / 6;
        // Twelve drops, 30 degrees apart at radius 20, fall on the water between the pedestal and
        // the rim.
        Fill(img, Ellipse(cx + std::cos(a) * 20, cy + std::sin(a) * 20, 2, 2), Hex(0xe8f6ff, 0.8));
    }
    Fill(img, Ellipse(cx, cy, 3, 3), Hex(0xffffff));
}

void PaintBench(Image& img, int x, int y) {
    double X = x * kTile;
    double Y = y * kTile;
    Fill(img, Rect(X + 6, Y + 22, X + 44, Y + 38), Hex(0x000000, 0.2));
    Fill(img, Rect(X + 3, Y + 14, X + 45, Y + 34), kInk);
    // The slats are 4.5 pixels tall and 6 apart. The two supports are filled afterwards and cover
    // the slat ends.
    for (int i = 0; i < 3; ++i) {
        double sy = Y + 15.5 + i * 6;
        Fill(img, Rect(X + 5, sy, X + 43, sy + 4.5), Grain(Hex(0xa8703c), 0.1, 0.15, 61, 4));
    }
    for (double ex : {X + 3.0, X + 41.0}) {
        Fill(img, Rect(ex, Y + 12, ex + 4, Y + 36), Hex(0x3a3d42));
    }
}

void PaintPlanter(Image& img, int x, int y) {
    double X = x * kTile;
    double Y = y * kTile;
    // The nested squares leave a 4.5-pixel stone rim around the soil.
    Fill(img, Rect(X + 3, Y + 3, X + 45, Y + 45), kInk);
    Fill(img, Rect(X + 4.5, Y + 4.5, X + 43.5, Y + 43.5), Grain(Hex(0xbdb3a2), 0.08, 0.12, 63, 6));
    Fill(img, Rect(X + 9, Y + 9, X + 39, Y + 39), Grain(Hex(0x4a3426), 0.15, 0.25, 65, 4));
}

void PaintCanal(Image& img, const CityLayout& city) {
    // Y is the top of the quay row, and the water starts one tile lower. The gradient spans the
    // water's own height, from the foot of the quay to the bottom of the image.
    double Y = city.canalRow * kTile;
    double W = city.cols * kTile;
    double H = city.rows * kTile;
    // Water first, with long ripples, darker in the wall's shadow.
    Fill(img, Rect(0, Y + kTile, W, H), [=](double x, double y) {
        double ripple = std::sin(TileLocal(x) * 3.14159265 / 24 + (TileLocal(y) / 6) * 1.7);
        Color c = Mix(Hex(0x2d5f7d), Hex(0x3f7c9c), (y - Y - kTile) / (H - Y - kTile));
        // Highlights appear only on every sixth pixel row of a tile, giving long horizontal
        // streaks.
        if (TileLocal(y) % 6 == 0 && ripple > 0.4) {
            c = Shade(c, 1.3);
        }
        return c;
    });
    Fill(img, Rect(0, Y + kTile, W, Y + kTile + 8), Hex(0x000000, 0.25));
    // The quay: coping stones on top, then the wall face down to the water.
    Fill(img, Rect(0, Y, W, Y + 14), [](double x, double) {
        bool joint = TileLocal(x) % 24 == 0;
        double n = Hash01(TileLocal(x) / 24, 0, 71);
        return joint ? Hex(0x8a8274) : Shade(Hex(0xc8bfae), 0.92 + 0.12 * n);
    });
    // The wall face is 34 pixels tall, below the 14-pixel coping. Its stones are 10-pixel rows, 24
    // wide, with odd rows shifted 12 to give a running bond. The face darkens toward the water.
    Fill(img, Rect(0, Y + 14, W, Y + kTile), [=](double x, double y) {
        int lx = TileLocal(x);
        int ly = TileLocal(y) - 14;
        int row = ly / 10;
        bool joint = ly % 10 == 0 || (lx + (row % 2) * 12) % 24 == 0;
        double t = (y - Y - 14) / 34.0;
        Color c = Mix(Hex(0x8e877a), Hex(0x4a4c42), t);
        return joint ? Shade(c, 0.7)
                     : Shade(c, 0.94 + 0.1 * Hash01((lx + (row % 2) * 12) / 24, row, 73));
    });
    // Filled after the coping and the face, so this dark line covers their seam.
    Fill(img, Rect(0, Y + 13, W, Y + 15), Hex(0x3a362f));
    // A railing along the edge: posts and a rail.
    for (double px = 12; px < W; px += 24) {
        Fill(img, Rect(px - 2, Y + 2, px + 2, Y + 9), Hex(0x22262b));
    }
    // The rail is filled after the posts and crosses them near their tops.
    Fill(img, Rect(0, Y + 3, W, Y + 5.5), Hex(0x30353b));
}

}  // namespace assetgen
