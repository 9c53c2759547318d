/*
 * Draws the walking sprite sheets for a body and for each clothing layer. Pose turns a view and
 * frame into head, torso and limb positions, and each Draw function paints one part from that same
 * Figure into a 40 x 60 cell, so layers drawn separately line up when stacked. DrawCell picks the
 * painter and adds the dark rim, and MakePersonSheet places twelve cells, flipping the side row to
 * make the last. Within a painter, later fills cover earlier ones, so the order of calls decides
 * what is in front.
 */
#include "people.h"

#include "paint.h"

namespace assetgen {

namespace {

const Color kRim = Hex(0x20202a);
const Color kCloth = Hex(0xffffff);
const Color kClothShade = Hex(0xd2d2d6);
const Color kClothFold = Hex(0xa9a9b0);
const Color kShoe = Hex(0x2e2622);
const Color kNaturalHair = Hex(0x3b2a20);

struct Skin {
    Color base;
    Color shade;
};

// Indexed by the skin argument; each entry pairs a lit tone with a shaded one.
const Skin kSkins[] = {
    {Hex(0xf3cba4), Hex(0xd9a67c)}, {Hex(0xbf7d4c), Hex(0x9c6036)}, {Hex(0x6e4429), Hex(0x52301b)}};

enum class View { Back, Side, Front };

struct Limb {
    Point from, to;
};

// Where the parts of a figure are in one cell. Side views face right; the left-facing row is
// the mirror image. Limb 0 is the far (or left) one, limb 1 the near (or right) one.
struct Figure {
    View view = View::Front;
    Point head;
    double torsoX0 = 0, torsoX1 = 0, torsoY0 = 0, torsoY1 = 0;
    Limb arms[2];
    Limb legs[2];
};

// Walking frames: 0 and 2 are opposite strides, 1 stands. Strides sit a pixel lower.
Figure Pose(View view, int frame) {
    Figure f;
    f.view = view;
    // Frame 0 gives stride 1, frame 2 gives -1 and frame 1 gives 0; stride scales every swing
    // below.
    double stride = frame == 1 ? 0 : (frame == 0 ? 1 : -1);
    // Strides lower the head and torso by one pixel; side-view feet stay at y 54 regardless.
    double bob = frame == 1 ? 0 : 1;
    f.head = {view == View::Side ? 21.0 : 20.0, 18 + bob};
    if (view == View::Side) {
        f.torsoX0 = 15;
        f.torsoX1 = 26;
        // Arms swing against the legs on the same side: in frame 0 the far arm ends 4.5 right
        // while the far leg ends 5.5 left.
        f.arms[0] = {{20, 30 + bob}, {20 + 4.5 * stride, 41 + bob}};
        f.arms[1] = {{20.5, 30 + bob}, {20.5 - 5.5 * stride, 41 + bob}};
        f.legs[0] = {{20, 43 + bob}, {20 - 5.5 * stride, 54}};
        f.legs[1] = {{20.5, 43 + bob}, {20.5 + 5.5 * stride, 54}};
    } else {
        f.torsoX0 = 12;
        f.torsoX1 = 28;
        // Lift is -1 for the back view, which flips the sign of every arm and foot offset.
        double lift = view == View::Front ? 1 : -1;
        f.arms[0] = {{11.5, 30 + bob}, {10.5, 41 + bob - 3 * stride * lift}};
        f.arms[1] = {{28.5, 30 + bob}, {29.5, 41 + bob + 3 * stride * lift}};
        // The foot stepping forward comes down a little, the other lifts.
        double leftFoot = stride > 0 ? 1 : stride < 0 ? -4 : 0;
        double rightFoot = stride < 0 ? 1 : stride > 0 ? -4 : 0;
        f.legs[0] = {{16, 43 + bob}, {16, 54 + leftFoot * lift}};
        f.legs[1] = {{24, 43 + bob}, {24, 54 + rightFoot * lift}};
    }
    f.torsoY0 = 27 + bob;
    f.torsoY1 = 44 + bob;
    return f;
}

// In front and back views the left half is lit and the right half shaded; in side views the
// far limbs are shaded.
Shader Lit(const Color& base, const Color& shade, double splitX) {
    // The y argument is ignored, so the split is a vertical line. A splitX of 100 lies past the
    // 40-pixel cell and paints every pixel in the base colour.
    return [=](double x, double) { return x < splitX ? base : shade; };
}

void DrawBody(Image& img, const Figure& f, const Skin& skin) {
    // The torso lighting splits 4 px right of the head centre; the head itself splits at 5.
    Shader flesh = Lit(skin.base, skin.shade, f.head.x + 4);
    bool side = f.view == View::Side;
    for (int i = 0; i < 2; ++i) {
        const Limb& leg = f.legs[i];
        Color tone = (i == 0 && side) ? skin.shade : skin.base;
        Fill(img, Capsule(leg.from, leg.to, 3.1), tone);
        // Side-view shoes move 2 px forward and widen by 1, while front and back shoes stay
        // centred under the foot.
        double toe = side ? 2 : 0;
        Fill(img, Ellipse(leg.to.x + toe, leg.to.y + 1.5, 3.8 + toe * 0.5, 2.4), kShoe);
    }
    // The torso comes after the legs so it covers their tops, and the arms come after the torso so
    // they lie over it.
    Fill(img, RoundRect(f.torsoX0 + 1, f.torsoY0, f.torsoX1 - 1, f.torsoY1, 4), flesh);
    for (int i = 0; i < 2; ++i) {
        const Limb& arm = f.arms[i];
        Color tone = (i == 0 && side) ? skin.shade : skin.base;
        Fill(img, Capsule(arm.from, arm.to, 2.6), tone);
        Fill(img, Ellipse(arm.to.x, arm.to.y + 1, 2.6, 2.6), tone);
    }
    double hx = f.head.x;
    double hy = f.head.y;
    // Neck, then ears 9.3 px either side (front and back only), then the head over both, so only
    // their outer parts stay visible.
    Fill(img, Rect(hx - 3, hy + 6, hx + 3, hy + 10), skin.shade);
    if (f.view != View::Side) {
        Fill(img, Ellipse(hx - 9.3, hy + 1, 2, 2.8), skin.shade);
        Fill(img, Ellipse(hx + 9.3, hy + 1, 2, 2.8), skin.shade);
    }
    Fill(img, Ellipse(hx, hy, 9.2, 9.4), Lit(skin.base, skin.shade, hx + 5));
    // Short natural hair, seen under a hat.
    switch (f.view) {
        case View::Front:
            // Hair covers the head ellipse only above hy - 3.5, leaving the forehead and face
            // bare.
            Fill(img,
                 Intersect(Ellipse(hx, hy, 9.6, 9.8), Rect(hx - 10, hy - 10, hx + 10, hy - 3.5)),
                 kNaturalHair);
            Fill(img, Rect(hx - 4.5, hy, hx - 2.5, hy + 3), Hex(0x1c1a22));
            Fill(img, Rect(hx + 2.5, hy, hx + 4.5, hy + 3), Hex(0x1c1a22));
            Fill(img, Rect(hx - 1.5, hy + 5.5, hx + 1.5, hy + 6.5), Shade(skin.shade, 0.8));
            break;
        case View::Back:
            Fill(img, Intersect(Ellipse(hx, hy, 9.6, 9.8), Rect(hx - 10, hy - 10, hx + 10, hy + 6)),
                 kNaturalHair);
            break;
        case View::Side:
            // The polygon's lower right is cut away, so the hair stays off the face on the right,
            // the side the side view faces.
            Fill(img,
                 Intersect(Ellipse(hx, hy, 9.6, 9.8), Polygon({{hx - 11, hy - 11},
                                                               {hx + 11, hy - 11},
                                                               {hx + 11, hy - 4},
                                                               {hx + 1, hy - 3},
                                                               {hx - 1, hy + 7},
                                                               {hx - 11, hy + 7}})),
                 kNaturalHair);
            Fill(img, Rect(hx + 4, hy, hx + 6, hy + 3), Hex(0x1c1a22));
            // A skin-toned bump at the head's right edge (radius 9.2) and a shaded patch just left
            // of centre.
            Fill(img, Ellipse(hx + 9.2, hy + 2.5, 1.6, 1.8), skin.base);
            Fill(img, Ellipse(hx - 1, hy + 1, 1.8, 2.6), skin.shade);
            break;
    }
}

// Clears the pixels a shape covers.
void Erase(Image& img, const Shape& shape) {
    // Only each pixel's centre is tested, so erased edges are hard, and the whole image is scanned
    // rather than the shape's box.
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            if (shape.inside(x + 0.5, y + 0.5)) {
                img.Set(x, y, {0, 0, 0, 0});
            }
        }
    }
}

void DrawSleeve(Image& img, const Limb& arm, bool longSleeve, bool shaded) {
    Point end = arm.to;
    if (!longSleeve) {
        // Short sleeves stop 45% along the arm: an arm from (11.5, 30) to (10.5, 42) gives a
        // sleeve that ends at about (11.05, 35.4).
        end = {arm.from.x + (arm.to.x - arm.from.x) * 0.45,
               arm.from.y + (arm.to.y - arm.from.y) * 0.45};
    }
    // Radius 3.3 exceeds the arm's 2.6, so the sleeve covers the arm beneath it when the layers
    // stack.
    Fill(img, Capsule(arm.from, end, 3.3), shaded ? kClothShade : kCloth);
}

void DrawShirt(Image& img, const Figure& f, bool jacket) {
    bool side = f.view == View::Side;
    // Side views draw the far sleeve before the torso and the near one after it, so the torso
    // hides part of the far arm.
    if (side) {
        DrawSleeve(img, f.arms[0], jacket, true);
    }
    // Jackets hang 2 px lower than T-shirts.
    double bottom = f.torsoY1 + (jacket ? 2 : 0);
    Fill(img, RoundRect(f.torsoX0, f.torsoY0, f.torsoX1, bottom, 4),
         Lit(kCloth, kClothShade, side ? 100 : f.head.x + 4));
    double cx = f.head.x;
    if (f.view == View::Front) {
        if (jacket) {
            // Jacket front: a V below the collar, a centre line down to the hem and two buttons to
            // the right of it.
            Fill(img, Polygon({{cx - 4, f.torsoY0}, {cx, f.torsoY0 + 8}, {cx + 4, f.torsoY0}}),
                 kClothFold);
            Fill(img, Rect(cx - 0.6, f.torsoY0 + 8, cx + 0.6, bottom), kClothFold);
            for (double by : {f.torsoY0 + 10, f.torsoY0 + 14}) {
                Fill(img, Ellipse(cx + 2, by, 0.9, 0.9), kClothFold);
            }
        } else {
            // A round neck: the neck shows through and the rim outlines the collar.
            Erase(img, Ellipse(cx, f.torsoY0, 3.6, 2.2));
        }
    }
    if (side) {
        DrawSleeve(img, f.arms[1], jacket, false);
        if (jacket) {
            Fill(img, Rect(f.torsoX1 - 3, f.torsoY0 + 2, f.torsoX1 - 2, bottom), kClothFold);
        }
    } else {
        // Front and back views shade limb 1, the right-hand one, which matches the shaded right
        // half from Lit.
        DrawSleeve(img, f.arms[0], jacket, false);
        DrawSleeve(img, f.arms[1], jacket, true);
    }
}

void DrawPants(Image& img, const Figure& f, bool shorts) {
    for (int i = 0; i < 2; ++i) {
        const Limb& leg = f.legs[i];
        Point end = leg.to;
        if (shorts) {
            // Shorts stop 45% down the leg and are wider; trousers stop half a pixel short of the
            // foot.
            end = {leg.from.x + (leg.to.x - leg.from.x) * 0.45,
                   leg.from.y + (leg.to.y - leg.from.y) * 0.45};
        } else {
            end.y -= 0.5;
        }
        // The shaded leg is the far one in side views and the right-hand one otherwise.
        bool shaded = (f.view == View::Side && i == 0) || (f.view != View::Side && i == 1);
        Fill(img, Capsule(leg.from, end, shorts ? 3.9 : 3.5), shaded ? kClothShade : kCloth);
    }
    // A waistband over the leg tops, with a fold-coloured strip along its top and, except side-on,
    // a centre seam.
    Fill(img, RoundRect(f.torsoX0 + 1, f.torsoY1 - 4, f.torsoX1 - 1, f.torsoY1 + 2, 2),
         Lit(kCloth, kClothShade, f.view == View::Side ? 100 : f.head.x + 4));
    Fill(img, Rect(f.torsoX0 + 1.5, f.torsoY1 - 4, f.torsoX1 - 1.5, f.torsoY1 - 2.8), kClothFold);
    if (f.view != View::Side) {
        Fill(img, Rect(f.head.x - 0.5, f.torsoY1 - 2.8, f.head.x + 0.5, f.torsoY1 + 2), kClothFold);
    }
}

void DrawHat(Image& img, const Figure& f) {
    double hx = f.head.x;
    double hy = f.head.y;
    // Side views shift only the brim 2.5 px forward; the crown stays centred on the head.
    double lean = f.view == View::Side ? 2.5 : 0;
    Fill(img, Ellipse(hx + lean, hy - 6, 13, 4), kClothShade);
    Fill(img, Ellipse(hx + lean, hy - 6.8, 12, 3.2), kCloth);
    Fill(img, RoundRect(hx - 7.5, hy - 16, hx + 7.5, hy - 6.5, 3.5),
         Lit(kCloth, kClothShade, hx + 3));
    Fill(img, Rect(hx - 7.5, hy - 9.5, hx + 7.5, hy - 7), kClothFold);
    Fill(img, Rect(hx - 1, hy - 16, hx + 1, hy - 13), kClothShade);
}

void DrawHair(Image& img, const Figure& f) {
    double hx = f.head.x;
    double hy = f.head.y;
    Shader hair = Lit(kCloth, kClothShade, hx + 4);
    switch (f.view) {
        case View::Front:
            Fill(
                img,
                Intersect(Ellipse(hx, hy - 1, 10.6, 10.6), Rect(hx - 11, hy - 12, hx + 11, hy + 5)),
                hair);
            // Clear the face, leaving a fringe.
            Erase(img, Polygon({{hx - 7.5, hy + 6},
                                {hx - 7.5, hy - 2},
                                {hx - 3, hy - 4.5},
                                {hx + 1, hy - 2.5},
                                {hx + 5, hy - 4.5},
                                {hx + 7.5, hy - 2},
                                {hx + 7.5, hy + 6}}));
            break;
        case View::Back:
            Fill(img,
                 Intersect(Ellipse(hx, hy - 0.5, 10.6, 10.6),
                           Rect(hx - 11, hy - 12, hx + 11, hy + 8)),
                 hair);
            Fill(img, Rect(hx - 0.5, hy - 9, hx + 0.5, hy + 6), kClothFold);
            break;
        case View::Side:
            Fill(img,
                 Intersect(Ellipse(hx - 0.5, hy - 0.5, 10.6, 10.6), Polygon({{hx - 12, hy - 12},
                                                                             {hx + 12, hy - 12},
                                                                             {hx + 12, hy - 3},
                                                                             {hx + 3, hy - 2},
                                                                             {hx + 1, hy + 8},
                                                                             {hx - 12, hy + 8}})),
                 hair);
            break;
    }
}

Image DrawCell(Part part, int skin, View view, int frame) {
    Figure f = Pose(view, frame);
    Image cell(kPersonWidth, kPersonHeight);
    switch (part) {
        // skin indexes kSkins, which has three entries; the other parts ignore it.
        case Part::Body: DrawBody(cell, f, kSkins[skin]); break;
        case Part::Hat: DrawHat(cell, f); break;
        case Part::Hair: DrawHair(cell, f); break;
        case Part::TShirt:
        case Part::Jacket: DrawShirt(cell, f, part == Part::Jacket); break;
        case Part::Trousers:
        case Part::Shorts: DrawPants(cell, f, part == Part::Shorts); break;
    }
    // The rim is added to each cell before any flipping, so it never spans two cells.
    Outline(cell, kRim, 1);
    return cell;
}

Image Mirror(const Image& img) {
    Image out(img.Width(), img.Height());
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            out.Set(img.Width() - 1 - x, y, img.Get(x, y));
        }
    }
    return out;
}

}  // namespace

Image MakePersonSheet(Part part, int skin) {
    // A 120 x 240 sheet: frames run across and views run down.
    Image sheet(kPersonWidth * 3, kPersonHeight * 4);
    const View rows[] = {View::Back, View::Side, View::Front, View::Side};
    for (int row = 0; row < 4; ++row) {
        for (int frame = 0; frame < 3; ++frame) {
            Image cell = DrawCell(part, skin, rows[row], frame);
            // Row 3 reuses the side pose and flips each finished cell.
            if (row == 3) {
                cell = Mirror(cell);
            }
            sheet.Draw(cell, frame * kPersonWidth, row * kPersonHeight);
        }
    }
    return sheet;
}

std::vector<std::pair<std::string, Image>> MakePeopleSheets() {
    // The hair sheet goes out under a hat file name. Clothing sheets use the default skin, which
    // they ignore.
    return {{"body1.png", MakePersonSheet(Part::Body, 0)},
            {"body2.png", MakePersonSheet(Part::Body, 1)},
            {"body3.png", MakePersonSheet(Part::Body, 2)},
            {"hat1.png", MakePersonSheet(Part::Hat)},
            {"hat2.png", MakePersonSheet(Part::Hair)},
            {"shirt1.png", MakePersonSheet(Part::TShirt)},
            {"shirt2.png", MakePersonSheet(Part::Jacket)},
            {"pants1.png", MakePersonSheet(Part::Trousers)},
            {"pants2.png", MakePersonSheet(Part::Shorts)}};
}

}  // namespace assetgen
