/*
 * Paints the game's interface pictures: blood marks, badge life icons, speech bubble parts, the
 * victim card, the target marker and three accuse button states, returned under their file names.
 * Most pictures are layered Fill calls, an ink outline first and lighter fills inside it.
 * DrawBadge, the one function shared outside, paints the whole badge into a separate image and,
 * from stage 2 on, copies it back in two halves split along the crack.
 */
#include "ui.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "glyphs.h"
#include "noise.h"
#include "paint.h"
#include "texture.h"

namespace assetgen {

namespace {

const Color kInk = Hex(0x1d1a22);
const Color kBlood = Hex(0x7a0c10);

// Clamped so pixels above y0 take the top colour and pixels below y1 the bottom one.
Shader Vertical(const Color& top, const Color& bottom, double y0, double y1) {
    return [=](double, double y) {
        return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0));
    };
}

void DrawPool(Image& img, double cx, double cy, double rx, double ry, uint32_t seed) {
    // Rim and inner pool share the seed, so both edges roughen alike and the dark rim stays an
    // even band; the pale ellipse, not roughened, is a highlight toward the upper left.
    Fill(img, Rough(Ellipse(cx, cy, rx, ry), 2.5, seed), Shade(kBlood, 0.75));
    Fill(img, Rough(Ellipse(cx - 0.5, cy - 0.5, rx - 1.5, ry - 1.5), 2.5, seed), kBlood);
    Fill(img, Ellipse(cx - rx * 0.35, cy - ry * 0.35, rx * 0.3, ry * 0.18), Hex(0xd8606a, 0.6));
}

void DrawDrops(Image& img, double cx, double cy, double spread, int count, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        // Angle, distance and radius come from hashes of the drop's index and the seed, so a seed
        // always scatters the same drops; distance runs from half to all of spread, radius from 1
        // to 2.6.
        double a = Hash01(i, 0, seed) * 6.283;
        double d = spread * (0.5 + 0.5 * Hash01(i, 1, seed));
        double r = 1 + 1.6 * Hash01(i, 2, seed);
        Fill(img, Ellipse(cx + std::cos(a) * d, cy + std::sin(a) * d, r, r), kBlood);
    }
}

Image MakeDeadMarks() {
    Image img(160, 50);
    // A pool of blood.
    DrawPool(img, 20, 30, 14, 9, 1);
    DrawDrops(img, 20, 30, 17, 6, 2);
    // A chalk outline with a small pool at the head.
    {
        double ox = 40;
        const Color chalk = Hex(0xf2f2ea, 0.9);
        DrawPool(img, ox + 20, 13, 6, 4, 3);
        for (auto [a, b] : {std::pair<Point, Point>{{20, 14}, {20, 30}},
                            {{20, 19}, {11, 25}},
                            {{20, 19}, {30, 14}},
                            {{20, 30}, {13, 43}},
                            {{20, 30}, {28, 43}}}) {
            Fill(img,
                 Minus(Capsule({a.x + ox, a.y}, {b.x + ox, b.y}, 4.4),
                       Capsule({a.x + ox, a.y}, {b.x + ox, b.y}, 2.9)),
                 chalk);
        }
        Fill(img, Minus(Ellipse(ox + 20, 9, 6, 6), Ellipse(ox + 20, 9, 4.5, 4.5)), chalk);
    }
    // Splatter and a smear where the body was dragged.
    {
        double ox = 80;
        Fill(img, Capsule({ox + 10, 38}, {ox + 27, 16}, 3.5), Hex(0x7a0c10, 0.8));
        DrawPool(img, ox + 27, 16, 8, 6, 4);
        DrawDrops(img, ox + 20, 28, 15, 9, 5);
    }
    // Two pools and a dropped knife.
    {
        double ox = 120;
        DrawPool(img, ox + 16, 32, 10, 7, 6);
        DrawPool(img, ox + 28, 20, 5, 4, 7);
        Fill(img, Capsule({ox + 8, 12}, {ox + 20, 8}, 2.2), kInk);
        Fill(img, Polygon({{ox + 20, 6.2}, {ox + 33, 4}, {ox + 21, 10}}), Hex(0xc8ccd4));
        Fill(img, Capsule({ox + 9, 12}, {ox + 18, 9}, 1.2), Hex(0x5a3a22));
    }
    return img;
}

void DrawWholeBadge(Image& img, double cx, double cy, double scale, const Color& gold,
                    const Color& dark) {
    // P maps badge units, about -20 to 20, onto the picture, scaled about the centre.
    auto P = [&](double x, double y) { return Point{cx + x * scale, cy + y * scale}; };
    const double outline[][2] = {{0, -20}, {14, -14}, {17, -15},  {16, 2},
                                 {0, 20},  {-16, 2},  {-17, -15}, {-14, -14}};
    std::vector<Point> shield, inner, star;
    for (const auto& p : outline) {
        shield.push_back(P(p[0], p[1]));
        // The inner plate is the shield at 86 percent nudged up half a unit, so the ink border is
        // thicker at the bottom.
        inner.push_back(P(p[0] * 0.86, p[1] * 0.86 - 0.5));
    }
    // Ten points alternating radius 9.5 and 4.2, starting straight up and stepping 36 degrees,
    // make a five-pointed star raised one unit.
    for (int i = 0; i < 10; ++i) {
        double a = -1.5708 + i * 3.14159265 / 5;
        double r = (i % 2 ? 4.2 : 9.5);
        star.push_back(P(std::cos(a) * r, std::sin(a) * r - 1));
    }
    Fill(img, Polygon(shield), kInk);
    Fill(img, Polygon(inner),
         [&](double x, double y) { return Shade(gold, RoundLight(x, y, cx, cy, 18 * scale)); });
    Fill(img, Polygon(star), dark);
}

}  // namespace

void DrawBadge(Image& img, double cx, double cy, double scale, int stage) {
    auto P = [&](double x, double y) { return Point{cx + x * scale, cy + y * scale}; };
    // Stage 0 is whole, 1 cracked, 2 split slightly, 3 split wider with the right half dropped and
    // the colours grey.
    bool lost = stage >= 3;
    // The badge is painted into a blank image of the target's size so it can be cut in halves
    // before reaching img.
    Image whole(img.Width(), img.Height());
    DrawWholeBadge(whole, cx, cy, scale, lost ? Hex(0x9a968c) : Hex(0xe8b838),
                   lost ? Hex(0x5c5a55) : Hex(0x9a6a18));
    // The crack runs down a zigzag through the middle.
    const std::vector<Point> crack = {P(0, -22), P(-2, -10), P(2, -2), P(-1, 6), P(1, 22)};
    if (stage >= 1) {
        for (size_t i = 0; i + 1 < crack.size(); ++i) {
            Fill(whole, Capsule(crack[i], crack[i + 1], 0.9 * scale), kInk);
        }
        // A short branch off the crack's middle point.
        Fill(whole, Capsule(P(2, -2), P(10, 3), 0.9 * scale), kInk);
    }
    if (stage < 2) {
        img.Draw(whole, 0, 0);
        return;
    }
    // Broken: the two halves drift apart, the right one falling.
    double gap = (stage == 2 ? 1.5 : 4.5) * scale;
    double drop = (stage == 2 ? 0 : 3) * scale;
    for (int half = 0; half < 2; ++half) {
        double side = half == 0 ? -1 : 1;
        // Each half is the crack closed off by two corners 30 units to one side, so both regions
        // share the crack as their edge.
        std::vector<Point> region = crack;
        region.push_back(P(side * 30, 22));
        region.push_back(P(side * 30, -22));
        Shape keep = Polygon(region);
        int dx = static_cast<int>(std::lround(side * gap));
        int dy = static_cast<int>(std::lround(half == 1 ? drop : 0));
        for (int y = 0; y < whole.Height(); ++y) {
            for (int x = 0; x < whole.Width(); ++x) {
                int tx = x + dx;
                int ty = y + dy;
                // Pixels are tested at their centres and skipped where the shift would put them
                // outside img.
                if (keep.inside(x + 0.5, y + 0.5) && tx >= 0 && ty >= 0 && tx < img.Width() &&
                    ty < img.Height()) {
                    img.Blend(tx, ty, whole.Get(x, y));
                }
            }
        }
    }
}

namespace {

Image MakeLifeIcons() {
    Image img(200, 48);
    for (int stage = 0; stage < 4; ++stage) {
        // One badge per stage, 50 pixels apart.
        DrawBadge(img, stage * 50 + 25, 24, 1.0, stage);
    }
    return img;
}

Image MakeTextBox() {
    Image img(260, 72);
    // The body is centred in the picture so the text, drawn at the picture's centre, sits in
    // its middle; the margins above and below leave room for the tail, drawn on its own.
    Fill(img, RoundRect(2, 8, 258, 64, 16), kInk);
    Fill(img, RoundRect(4.5, 10.5, 255.5, 61.5, 14),
         Vertical(Hex(0xffffff), Hex(0xdedee4), 10, 62));
    return img;
}

// The bubble's tail, pointing down from its base along the top edge; the game turns it toward
// the speaker and lays its base over the bubble's rim, with whose lower paper it is filled.
Image MakeBubbleTail() {
    Image img(24, 14);
    Fill(img, Polygon({{0, 0}, {24, 0}, {12, 13.5}}), kInk);
    // The paper stops at 9.8 of 13.5 so ink shows along the slanted sides, and the open top edge
    // lies over the bubble's rim.
    Fill(img, Polygon({{3.5, 0}, {20.5, 0}, {12, 9.8}}), Hex(0xdedee4));
    return img;
}

Image MakeVictimCard() {
    Image img(60, 84);
    Fill(img, RoundRect(0, 0, 60, 84, 4), kInk);
    Fill(img, RoundRect(1.5, 1.5, 58.5, 82.5, 3), Hex(0xf4f1e8));
    Fill(img, Rect(5, 5, 55, 79), Hex(0x3a3f4a));
    // Height marks on the wall behind, as in a police photograph.
    Fill(img, Rect(6, 6, 54, 78), [](double, double y) {
        // A darker line on every eighth pixel row.
        return static_cast<int>(y) % 8 == 0 ? Hex(0x7d8594) : Hex(0xaab2be);
    });
    Fill(img, Ellipse(30, 4, 4, 4), kInk);
    Fill(img, Ellipse(30, 4, 3, 3), Hex(0xd22a2a));
    Fill(img, Ellipse(29, 3, 1, 1), Hex(0xffb0b0));
    return img;
}

Image MakeTarget() {
    Image img(60, 76);
    const Color red = Hex(0xff3b2f);
    // Corner brackets around a 40 x 60 person, with a pointer above.
    double x0 = 6, y0 = 10, x1 = 54, y1 = 74, len = 11;
    // Brackets and pointer are drawn twice: first thicker in ink as an outline, then in red over
    // it.
    for (double grow : {1.6, 0.0}) {
        Color c = grow > 0 ? kInk : red;
        double t = 1.6 + grow;
        for (auto [cx, cy, sx, sy] : {std::tuple{x0, y0, 1.0, 1.0},
                                      {x1, y0, -1.0, 1.0},
                                      {x0, y1, 1.0, -1.0},
                                      {x1, y1, -1.0, -1.0}}) {
            Fill(img, Capsule({cx, cy}, {cx + sx * len, cy}, t), c);
            Fill(img, Capsule({cx, cy}, {cx, cy + sy * len}, t), c);
        }
        // The pointer triangle, grown by grow on the outline pass.
        Fill(img,
             Polygon({{30 - 7 - grow, 0.5 - grow * 0.6},
                      {30 + 7 + grow, 0.5 - grow * 0.6},
                      {30, 8 + grow}}),
             c);
    }
    return img;
}

Image MakeAccuseButton(int state) {
    Image img(210, 46);
    // Indexed by state: 0 normal, 1 pressed, 2 disabled.
    const Color tops[] = {Hex(0xe0453a), Hex(0xa8261e), Hex(0x9a9a9a)};
    const Color bottoms[] = {Hex(0x9c1f18), Hex(0x701510), Hex(0x6a6a6a)};
    Fill(img, RoundRect(1, 1, 209, 45, 10), kInk);
    Fill(img, RoundRect(3, 3, 207, 43, 8), Vertical(tops[state], bottoms[state], 3, 43));
    // The pressed button has no gloss.
    if (state != 1) {
        Fill(img, RoundRect(6, 4.5, 204, 18, 6), Hex(0xffffff, 0.18));
    }
    GlyphRasterizer font(Typeface::SansBold, 17);
    double shift = state == 1 ? 1 : 0;
    Color text = state == 2 ? Hex(0xd0d0d0) : Hex(0xffffff);
    // A half-dark shadow one pixel down and right, then the label; pressed, both move one pixel
    // further to look pushed in.
    font.DrawCentered(img, "You are the Villain!", 105 + 1 + shift, 29 + 1 + shift,
                      Hex(0x000000, 0.55));
    font.DrawCentered(img, "You are the Villain!", 105 + shift, 29 + shift, text);
    return img;
}

}  // namespace

NamedPictures MakeGamePictures() {
    return {{"dead.png", MakeDeadMarks()},
            {"life.png", MakeLifeIcons()},
            {"textbox.png", MakeTextBox()},
            {"bubbletail.png", MakeBubbleTail()},
            {"victimcard.png", MakeVictimCard()},
            {"target.png", MakeTarget()},
            {"button.png", MakeAccuseButton(0)},
            {"button_pressed.png", MakeAccuseButton(1)},
            {"button_disabled.png", MakeAccuseButton(2)}};
}

}  // namespace assetgen
