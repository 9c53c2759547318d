/*
 * Paints the four round 44-pixel sound buttons, music and effects each on and off, and returns
 * them under their file names. MakeToggle draws the shared button body and then calls whichever
 * glyph drawer it is handed, so DrawNotes and DrawSpeaker differ only in the glyph they fill. An
 * off button draws the same glyph at 40 percent opacity and crosses it with a red bar.
 */
#include "paint.h"
#include "ui.h"

namespace assetgen {

namespace {

constexpr int kSize = 44;
const Color kInk = Hex(0x15121a);
const Color kGlyph = Hex(0xf2e6c8);

// Two beamed eighth notes.
void DrawNotes(Image& img, const Color& color) {
    Fill(img, Ellipse(16, 29, 4.5, 3.5), color);
    Fill(img, Ellipse(28, 27, 4.5, 3.5), color);
    Fill(img, Rect(19, 12, 20.8, 29), color);
    Fill(img, Rect(31, 10, 32.8, 27), color);
    Fill(img, Polygon({{19, 12}, {32.8, 10}, {32.8, 14}, {19, 16}}), color);
}

// A loudspeaker with two waves.
void DrawSpeaker(Image& img, const Color& color) {
    Fill(img, Rect(10, 18, 15, 26), color);
    Fill(img, Polygon({{15, 18}, {22, 12}, {22, 32}, {15, 26}}), color);
    // Each wave is a ring two pixels thick, cut by the rectangle to its right of x = 25, so only
    // the arcs facing away from the cone remain.
    for (double r : {6.5, 11.0}) {
        Fill(img,
             Intersect(Minus(Ellipse(23, 22, r, r), Ellipse(23, 22, r - 2, r - 2)),
                       Rect(25, 0, kSize, kSize)),
             color);
    }
}

// A round button in the menu buttons' colours; switched off, the glyph fades
// behind a red bar.
Image MakeToggle(void (*drawGlyph)(Image&, const Color&), bool on) {
    Image img(kSize, kSize);
    Fill(img, Ellipse(22, 22, 21.5, 21.5), kInk);
    Fill(img, Ellipse(22, 22, 19.5, 19.5), Hex(0xf0c050));
    // The face fades from the lighter blue to the darker one; (y - 5) / 34 runs from 0 at y = 5 to
    // 1 at y = 39, the face's top and bottom edges.
    Fill(img, Ellipse(22, 22, 17, 17),
         [](double, double y) { return Mix(Hex(0x2a2a52), Hex(0x151530), (y - 5) / 34); });
    drawGlyph(img, on ? kGlyph : WithAlpha(kGlyph, 0.4));
    if (!on) {
        // The red bar sits on a wider ink capsule so it keeps a dark outline against both glyph
        // and face.
        Fill(img, Capsule({12, 32}, {32, 12}, 3.6), kInk);
        Fill(img, Capsule({12, 32}, {32, 12}, 2.2), Hex(0xe03a30));
    }
    return img;
}

}  // namespace

NamedPictures MakeSoundToggles() {
    return {{"music_on.png", MakeToggle(DrawNotes, true)},
            {"music_off.png", MakeToggle(DrawNotes, false)},
            {"effects_on.png", MakeToggle(DrawSpeaker, true)},
            {"effects_off.png", MakeToggle(DrawSpeaker, false)}};
}

}  // namespace assetgen
