/*
 * Paints the game icon at three pixel sizes from one set of shapes. MakeIcon works in a 256-unit
 * design space scaled by s, so every coordinate and radius follows the requested size. Layers go
 * down in order: the dark rounded tile, the gradient sky inset within it, the moon, the city
 * blocks with windows, and then the magnifier, whose lens callback draws the hat.
 */
#include "icon.h"

#include <string>

#include "paint.h"

namespace assetgen {

namespace {

const Color kInk = Hex(0x15121a);

// Drawn on a 256-unit square; `s` turns units into pixels.
Image MakeIcon(int size) {
    const double s = size / 256.0;
    Image img(size, size);
    const Shape tile = RoundRect(8 * s, 8 * s, 248 * s, 248 * s, 44 * s);
    Fill(img, tile, kInk);
    const Shape sky = RoundRect(14 * s, 14 * s, 242 * s, 242 * s, 38 * s);
    Fill(img, sky,
         [=](double, double y) { return Mix(Hex(0x0b1026), Hex(0x3a2a4e), (y / s - 14) / 228); });
    Fill(img, Ellipse(196 * s, 62 * s, 22 * s, 22 * s), Hex(0xfbf1d6));
    Fill(img, Ellipse(189 * s, 56 * s, 5 * s, 4 * s), Hex(0xe4d8b8));
    // A few blocks of the city along the bottom, with lit windows.
    const double blocks[][3] = {{14, 70, 150}, {70, 118, 176}, {118, 170, 140}, {170, 242, 160}};
    for (const auto& [x0, x1, top] : blocks) {
        // Intersecting with the sky shape makes the blocks follow its rounded lower corners.
        Fill(img, Intersect(sky, Rect(x0 * s, top * s, x1 * s, 242 * s)), Hex(0x1a1628));
        for (double wy = top + 10; wy < 226; wy += 22) {
            for (double wx = x0 + 8; wx < x1 - 10; wx += 16) {
                // Windows whose unit coordinates sum to a multiple of three stay dark, which
                // scatters the lit ones. For example, (22, 160) sums to 182 and is lit, while (38,
                // 160) sums to 198 and stays dark.
                if (static_cast<int>(wx + wy) % 3 != 0) {
                    Fill(img, Rect(wx * s, wy * s, (wx + 7) * s, (wy + 10) * s), Hex(0xffd27a));
                }
            }
        }
    }
    // The lens callback draws in the same unit space, scaled by the same s.
    DrawMagnifier(img, 104 * s, 104 * s, 1.8 * s, [=](Image& lens) {
        // The villain's fedora, magnified.
        Fill(lens, Ellipse(104 * s, 128 * s, 52 * s, 12 * s), kInk);
        Fill(lens,
             Polygon({{74 * s, 128 * s},
                      {80 * s, 84 * s},
                      {104 * s, 92 * s},
                      {128 * s, 84 * s},
                      {134 * s, 128 * s}}),
             kInk);
        Fill(lens, Rect(76 * s, 112 * s, 132 * s, 122 * s), Hex(0x8a1418));
    });
    return img;
}

}  // namespace

NamedPictures MakeIcons() {
    NamedPictures icons;
    for (int size : {48, 128, 256}) {
        icons.emplace_back("icon" + std::to_string(size) + ".png", MakeIcon(size));
    }
    return icons;
}

}  // namespace assetgen
