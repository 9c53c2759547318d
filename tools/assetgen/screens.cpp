/*
 * Builds the full-screen pictures and menu pieces by stacking Fill calls back to front;
 * full-screen pictures are 800 x 480. NightCity is the shared backdrop. Its stars and skylines
 * come from Rng streams seeded from its argument, so the same seed yields the same city.
 * RimmedText outlines titles by repeating the text at small offsets before drawing the final copy,
 * and MakeScreenPictures pairs each picture with its file name.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "glyphs.h"
#include "noise.h"
#include "paint.h"
#include "texture.h"
#include "ui.h"

namespace assetgen {

namespace {

constexpr int kScreenW = 800;
constexpr int kScreenH = 480;
const Color kInk = Hex(0x15121a);
const Color kGold = Hex(0xf0c050);

// The blend is clamped between y0 and y1: the NightCity sky (0 to 384) is half mixed at y 192 and
// holds the bottom colour below 384.
Shader Vertical(const Color& top, const Color& bottom, double y0, double y1) {
    return [=](double, double y) {
        return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0));
    };
}

// Text with a dark rim all round, for titles over busy pictures.
void RimmedText(Image& img, const GlyphRasterizer& font, const std::string& text, double cx,
                double y, const Color& color, const Color& rim, int width) {
    for (int dy = -width; dy <= width; ++dy) {
        for (int dx = -width; dx <= width; ++dx) {
            // Offsets are kept inside a disc of squared radius width² + 1: width 1 keeps all 9,
            // width 2 drops the four (±2, ±2) corners for 21 copies, and width 3 keeps 37.
            if (dx * dx + dy * dy <= width * width + 1) {
                font.DrawCentered(img, text, cx + dx, y + dy, rim);
            }
        }
    }
    font.DrawCentered(img, text, cx, y, color);
}

// A skyline of one depth: blocks of random height with lit windows.
void DrawSkyline(Image& img, double base, double minH, double maxH, const Color& body,
                 double windowChance, uint32_t seed) {
    Rng rng(seed);
    // Blocks start at -10 and run past 810, so the row overhangs both edges.
    double x = -10;
    while (x < kScreenW + 10) {
        double w = rng.Range(40, 95);
        double h = rng.Range(minH, maxH);
        double top = base - h;
        Fill(img, Rect(x, top, x + w, base + 1), body);
        // A block gets a thin spire when Below(4) returns 0.
        if (rng.Below(4) == 0) {
            Fill(img, Rect(x + w * 0.4, top - 18, x + w * 0.45, top), body);
        }
        // Window slots lie every 10 px across and 12 px down, inside margins. Each slot draws from
        // rng once, and a lit one draws once more, so changing windowChance or the grid moves
        // every later block.
        for (double wy = top + 8; wy < base - 8; wy += 12) {
            for (double wx = x + 6; wx < x + w - 8; wx += 10) {
                if (rng.Uniform() < windowChance) {
                    Color lit = Mix(Hex(0xffd27a), Hex(0xfff2c0), rng.Uniform());
                    Fill(img, Rect(wx, wy, wx + 4, wy + 6), lit);
                }
            }
        }
        x += w + rng.Range(0, 6);
    }
}

// The city at night: sky, moon, stars, three rows of buildings and a little fog.
Image NightCity(uint32_t seed) {
    Image img(kScreenW, kScreenH);
    Fill(img, Rect(0, 0, kScreenW, kScreenH),
         Vertical(Hex(0x0b1026), Hex(0x3a2a4e), 0, kScreenH * 0.8));
    Rng rng(seed);
    for (int i = 0; i < 140; ++i) {
        double sx = rng.Range(0, kScreenW);
        double sy = rng.Range(0, 300);
        double r = rng.Range(0.4, 1.2);
        Fill(img, Ellipse(sx, sy, r, r), Hex(0xffffff, rng.Range(0.4, 0.9)));
    }
    double mx = 640, my = 92;
    // The glow fades as (1 - d)² from the moon's centre: at half its 80 px radius the factor is
    // 0.045.
    Fill(img, Ellipse(mx, my, 80, 80), [=](double x, double y) {
        double d = std::hypot(x - mx, y - my) / 80;
        return Hex(0xfff2d0, 0.18 * (1 - d) * (1 - d));
    });
    Fill(img, Ellipse(mx, my, 34, 34), Hex(0xfbf1d6));
    Fill(img, Ellipse(mx - 9, my - 6, 7, 6), Hex(0xe4d8b8));
    Fill(img, Ellipse(mx + 10, my + 9, 5, 4), Hex(0xe4d8b8));
    // Three rows are drawn farthest first, with lower bases, each with its own seed offset so the
    // rows do not repeat one another.
    DrawSkyline(img, 360, 90, 200, Hex(0x2a2540), 0.10, seed + 1);
    DrawSkyline(img, 410, 70, 170, Hex(0x1a1628), 0.18, seed + 2);
    // The fog band between y 330 and 420 is drawn before the nearest row, so only the two back
    // rows lie under it.
    Fill(img, Rect(0, 330, kScreenW, 420),
         Vertical(Hex(0x6a5a8a, 0.0), Hex(0x6a5a8a, 0.35), 330, 420));
    // A base of 485 is below the screen, so the nearest blocks run off the bottom edge.
    DrawSkyline(img, kScreenH + 5, 60, 120, Hex(0x0c0a12), 0.22, seed + 3);
    return img;
}

// A man in a hat and trench coat, dark against the light of a street lamp beside him.
void DrawDetective(Image& img, double x, double ground) {
    // Everything is placed relative to x, the figure's centre, and ground; the lamp stands 58 px
    // to the right with its top 230 px up.
    const double lampX = x + 58;
    const double lampTop = ground - 230;
    // Light falling from the lamp onto the pavement, and the glow around its head.
    Fill(img,
         Polygon({{lampX - 10, lampTop + 14},
                  {lampX + 10, lampTop + 14},
                  {lampX + 120, ground},
                  {lampX - 140, ground}}),
         [=](double, double y) {
             // t is 0 at the lamp top and 1 at the ground, so the cone's second Hex argument grows
             // from 0.10 to 0.28 going down.
             double t = (y - lampTop) / (ground - lampTop);
             return Hex(0xffd890, 0.10 + 0.18 * t);
         });
    Fill(img, Ellipse(lampX - 10, ground - 4, 150, 22), Hex(0xffd890, 0.25));
    Fill(img, Ellipse(lampX, lampTop + 10, 70, 70), [=](double px, double py) {
        double d = std::hypot(px - lampX, py - lampTop - 10) / 70;
        return Hex(0xffe0a0, 0.45 * (1 - d) * (1 - d));
    });
    // The post, hood and lit strip come after the glow so they sit over it.
    Fill(img, Rect(lampX - 3, lampTop + 10, lampX + 3, ground), kInk);
    Fill(img,
         Polygon({{lampX - 14, lampTop + 12},
                  {lampX + 14, lampTop + 12},
                  {lampX + 8, lampTop},
                  {lampX - 8, lampTop}}),
         kInk);
    Fill(img, Rect(lampX - 10, lampTop + 12, lampX + 10, lampTop + 17), Hex(0xfff0c0));

    // The figure is one solid silhouette colour, drawn after the lamp light so it covers it.
    const Color s = Hex(0x050408);
    // Legs and shoes under the coat.
    Fill(img, Rect(x - 11, ground - 44, x - 3, ground - 4), s);
    Fill(img, Rect(x + 3, ground - 44, x + 11, ground - 4), s);
    Fill(img, Ellipse(x - 9, ground - 3, 9, 4), s);
    Fill(img, Ellipse(x + 10, ground - 3, 9, 4), s);
    // The coat, belted, flaring to the knees, with its collar up.
    Fill(img,
         Polygon({{x - 22, ground - 150},
                  {x + 22, ground - 150},
                  {x + 26, ground - 100},
                  {x + 30, ground - 40},
                  {x - 30, ground - 40},
                  {x - 26, ground - 100}}),
         s);
    // Two quads hanging from the shoulders down to ground - 78 form the arms.
    Fill(img,
         Polygon({{x - 22, ground - 150},
                  {x - 30, ground - 146},
                  {x - 34, ground - 78},
                  {x - 24, ground - 78}}),
         s);
    Fill(img,
         Polygon({{x + 22, ground - 150},
                  {x + 30, ground - 146},
                  {x + 34, ground - 78},
                  {x + 24, ground - 78}}),
         s);
    // Two upturned triangles beside the neck make the collar.
    Fill(img, Polygon({{x - 14, ground - 152}, {x - 4, ground - 168}, {x - 3, ground - 150}}), s);
    Fill(img, Polygon({{x + 14, ground - 152}, {x + 4, ground - 168}, {x + 3, ground - 150}}), s);
    Fill(img, Ellipse(x, ground - 168, 10, 12), s);
    // Fedora: a wide brim and a dented crown.
    Fill(img, Ellipse(x, ground - 176, 23, 5), s);
    Fill(img,
         Polygon({{x - 13, ground - 176},
                  {x - 11, ground - 193},
                  {x, ground - 190},
                  {x + 11, ground - 193},
                  {x + 13, ground - 176}}),
         s);
    // A rim of lamplight on the side facing the lamp.
    Fill(img,
         Polygon({{x + 22, ground - 148},
                  {x + 24, ground - 148},
                  {x + 33, ground - 80},
                  {x + 31, ground - 80}}),
         Hex(0xffd890, 0.55));
    // A thin lit strip along the crown's right side.
    Fill(img, Rect(x + 12.5, ground - 190, x + 14, ground - 177), Hex(0xffd890, 0.45));
}

Image MakeBackground() {
    Image img = NightCity(5);
    // Setting ground to kScreenH puts the feet on the bottom edge; the title and subtitle are both
    // centred on x 300.
    DrawDetective(img, 96, kScreenH);
    GlyphRasterizer title(Typeface::SerifBold, 78);
    RimmedText(img, title, "Brackenfold", 300, 128, Hex(0xf2d27a), Hex(0x2a0a0a), 3);
    GlyphRasterizer sub(Typeface::Sans, 20);
    RimmedText(img, sub, "a murder in the city", 300, 166, Hex(0xe8e0f0), kInk, 2);
    return img;
}

}  // namespace

void DrawMagnifier(Image& img, double cx, double cy, double scale,
                   const std::function<void(Image&)>& underGlass) {
    const double s = scale;
    // Every size and offset is multiplied by scale. The handle runs diagonally down and right, an
    // outer capsule first and then a narrower inner one.
    Fill(img, Capsule({cx + 28 * s, cy + 28 * s}, {cx + 64 * s, cy + 64 * s}, 9 * s), kInk);
    Fill(img, Capsule({cx + 30 * s, cy + 30 * s}, {cx + 62 * s, cy + 62 * s}, 6.5 * s),
         Hex(0x6a4a30));
    Fill(img, Ellipse(cx, cy, 46 * s, 46 * s), kInk);
    Fill(img, Ellipse(cx, cy, 41 * s, 41 * s), Hex(0xc8c8d0));
    // The callback draws after the lens face and before the translucent tint, so its marks look as
    // if seen through the glass.
    underGlass(img);
    Fill(img, Ellipse(cx, cy, 35 * s, 35 * s), Hex(0x9fc4e0, 0.55));
    Fill(img, Ellipse(cx - 12 * s, cy - 14 * s, 10 * s, 6 * s), Hex(0xffffff, 0.5));
}

namespace {

Image MakeLoading() {
    Image img = NightCity(9);
    // Dims the whole city with a translucent black layer before anything else is drawn.
    Fill(img, Rect(0, 0, kScreenW, kScreenH), Hex(0x000000, 0.45));
    double cx = 400, cy = 210;
    DrawMagnifier(img, cx, cy, 1, [](Image&) {});
    GlyphRasterizer title(Typeface::SerifBold, 40);
    RimmedText(img, title, "Brackenfold", 400, 110, Hex(0xf2d27a), Hex(0x2a0a0a), 2);
    GlyphRasterizer font(Typeface::SansBold, 26);
    RimmedText(img, font, "LOADING...", 400, 320, Hex(0xffffff), kInk, 2);
    return img;
}

Image MakeMenuButton(const std::string& label) {
    Image img(250, 56);
    // The shapes run to 262, past the 250 px width, so their right ends are clipped square and the
    // button meets the edge in a straight line.
    Fill(img, RoundRect(0, 0, 262, 56, 14), kInk);
    Fill(img, RoundRect(2, 2, 262, 54, 12), kGold);
    Fill(img, RoundRect(5, 5, 262, 51, 10), Vertical(Hex(0x2a2a52), Hex(0x151530), 5, 51));
    Fill(img, RoundRect(8, 7, 262, 22, 7), Hex(0xffffff, 0.08));
    GlyphRasterizer font(Typeface::SansBold, 24);
    // A text shadow 2 px down and right, then the label, both centred on x 128.
    font.DrawCentered(img, label, 128 + 2, 37 + 2, Hex(0x000000, 0.6));
    font.DrawCentered(img, label, 128, 37, Hex(0xf6e2a8));
    return img;
}

// A ruled notepad. The game writes black text on it with the default font, from 280 px left
// of and 180 px above its centre, one line per font height; the rules run under those lines.
Image MakePanel(const BitmapFont& font) {
    const int w = 646, h = 428;  // the paper is 640 x 420, plus a drop shadow
    // The game's first line sits 180 px above the centre: 214 - 180 = 34.
    const double firstLine = h / 2.0 - 180;
    Image img(w, h);
    Fill(img, RoundRect(6, 8, w, h, 10), Hex(0x000000, 0.35));
    Fill(img, RoundRect(0, 0, w - 6, h - 8, 10), kInk);
    Fill(img, RoundRect(2, 2, w - 8, h - 10, 8), Vertical(Hex(0xfbf5e4), Hex(0xefe4c8), 0, h));
    // Each rule sits 2 px above the bottom of a text line: with a 16 px font, rules fall at 48,
    // 64, 80 and so on, until y 408.
    for (double y = firstLine + font.cellHeight - 2; y < h - 20; y += font.cellHeight) {
        Fill(img, Rect(10, y, w - 16, y + 1), Hex(0x9db8d8, 0.7));
    }
    Fill(img, Rect(30, 4, 31.5, h - 12), Hex(0xd86a6a, 0.8));
    // A paper clip on the top edge.
    Fill(img, Minus(RoundRect(w - 90, -6, w - 66, 40, 12), RoundRect(w - 87, -3, w - 69, 37, 9)),
         Hex(0x7a808a));
    // Each clip loop is a rounded ring, the outer shape minus the inner one; the outer loop starts
    // at y -6, above the image, so it is cut off at the top edge.
    Fill(img, Minus(RoundRect(w - 86, 0, w - 70, 30, 8), RoundRect(w - 83, 3, w - 73, 27, 5)),
         Hex(0x9aa0aa));
    return img;
}

Image MakeVictoryScreen() {
    Image img(kScreenW, kScreenH);
    // A banner across the top, the plaque for the score at the bottom left, and the middle
    // left clear for the spotlight on the villain.
    Fill(img, Rect(0, 0, kScreenW, 112),
         Vertical(Hex(0x0a0a18, 0.92), Hex(0x0a0a18, 0.0), 60, 112));
    GlyphRasterizer title(Typeface::SerifBold, 56);
    RimmedText(img, title, "CASE CLOSED", 400, 66, kGold, Hex(0x2a1a00), 3);
    GlyphRasterizer sub(Typeface::Sans, 18);
    RimmedText(img, sub, "You caught the villain!", 400, 96, Hex(0xffffff), kInk, 2);
    // The plaque starts at x -20 and runs below the screen, so only its top and right edges show,
    // each with a 3 px gold rim.
    Fill(img, RoundRect(-20, 372, 450, 500, 18), kGold);
    Fill(img, RoundRect(-20, 375, 447, 500, 16),
         Vertical(Hex(0x16162c, 0.94), Hex(0x0a0a14, 0.96), 375, 480));
    GlyphRasterizer hint(Typeface::Sans, 14);
    RimmedText(img, hint, "Click to return to the menu", 660, 470, Hex(0xd8d8e0), kInk, 1);
    return img;
}

Image MakeGameOverScreen() {
    Image img(kScreenW, kScreenH);
    Fill(img, Rect(0, 0, kScreenW, kScreenH), [](double x, double y) {
        // d is 0 at the centre and 1 at the middle of each edge; corners go past 1 and are clamped
        // to the outer colour.
        double d = std::hypot((x - 400) / 400, (y - 240) / 240);
        return Mix(Hex(0x240608, 0.9), Hex(0x050102, 0.98), std::min(d, 1.0));
    });
    DrawBadge(img, 400, 270, 3.0, 3);
    GlyphRasterizer title(Typeface::SerifBold, 80);
    RimmedText(img, title, "GAME OVER", 400, 130, Hex(0xe03a2e), Hex(0x000000), 3);
    GlyphRasterizer sub(Typeface::Sans, 22);
    RimmedText(img, sub, "Three wrong accusations. You are fired!", 400, 180, Hex(0xf0e6e0), kInk,
               2);
    RimmedText(img, sub, "The killer is still out there...", 400, 380, Hex(0xc8b8b0), kInk, 2);
    GlyphRasterizer hint(Typeface::Sans, 14);
    RimmedText(img, hint, "Click to return to the menu", 400, 440, Hex(0xa89890), kInk, 1);
    return img;
}

}  // namespace

// Only the notepad panel uses the font, to line its rules up with the game's text.
NamedPictures MakeScreenPictures(const BitmapFont& defaultFont) {
    return {{"bg.png", MakeBackground()},
            {"loading.jpg", MakeLoading()},
            {"play.png", MakeMenuButton("PLAY")},
            {"instructions.png", MakeMenuButton("INSTRUCTIONS")},
            {"settings.png", MakeMenuButton("SETTINGS")},
            {"credits.png", MakeMenuButton("CREDITS")},
            {"instruction.png", MakePanel(defaultFont)},
            {"victoryscreen.png", MakeVictoryScreen()},
            {"gameoverscreen.png", MakeGameOverScreen()}};
}

}  // namespace assetgen
