/*
 * Paints the whole city into four full-size layer images by calling the per-kind painters in a
 * fixed order: the ground, then building shadows and bodies, canal, hedges, water, benches and
 * trees on the blocking layer, and decoration last on the walking layer. Cell coordinates are
 * turned into pixel rectangles by multiplying by kTile.
 */
#include "cityart.h"

namespace assetgen {

namespace {

IntRect Pixels(const IntRect& cells) {
    return {cells.x * kTile, cells.y * kTile, cells.w * kTile, cells.h * kTile};
}

IntRect CellRect(int x, int y) {
    return Pixels({x, y, 1, 1});
}

void PaintTrees(CityLayers& layers, const CityLayout& city) {
    for (const Tree& t : city.trees) {
        // Indexed by t.variant, which must be 0, 1 or 2; variant 2 also mirrors the crown.
        const double shift[] = {0, 3, -2};
        double cx = t.x * kTile + 24.0;
        double cy = t.y * kTile + 24.0 + shift[t.variant];
        bool mirrored = t.variant == 2;
        // A planter tree gets a planter on the blocking layer in place of a ground shadow.
        if (t.planter) {
            PaintPlanter(layers.blocking, t.x, t.y);
        } else {
            PaintTreeShadow(layers.ground, cx, cy);
        }
        // The crown reaches into the cell behind; that part is drawn over the people there.
        layers.blocking.SetClip(CellRect(t.x, t.y));
        PaintTree(layers.blocking, cx, cy, t.kind, mirrored);
        layers.blocking.ResetClip();
        // The same crown is painted again on the overhead layer, clipped to the cell at t.y - 1,
        // so only the part hanging over that cell lands there.
        layers.overhead.SetClip(CellRect(t.x, t.y - 1));
        PaintTree(layers.overhead, cx, cy, t.kind, mirrored);
        layers.overhead.ResetClip();
    }
}

}  // namespace

CityLayers PaintCity(const CityLayout& city) {
    int w = city.cols * kTile;
    int h = city.rows * kTile;
    CityLayers layers{Image(w, h), Image(w, h), Image(w, h), Image(w, h)};
    // Ground goes first because PaintBuilding also writes its east shadow into the ground layer,
    // and that shadow must land on top of the street.
    PaintGround(layers.ground, city);
    for (const Building& b : city.buildings) {
        PaintBuilding(layers.blocking, layers.ground, b);
    }
    PaintCanal(layers.blocking, city);
    PaintHedges(layers.blocking, city);
    // Blocking things stay inside their own cells: a stray pixel would block a free cell.
    layers.blocking.SetClip(Pixels(city.pond));
    PaintPond(layers.blocking, city.pond);
    layers.blocking.SetClip(Pixels(city.fountain));
    PaintFountain(layers.blocking, city.fountain);
    layers.blocking.ResetClip();
    for (const IntRect& b : city.benches) {
        PaintBench(layers.blocking, b.x, b.y);
    }
    PaintTrees(layers, city);
    PaintDecorations(layers.walking, city);
    return layers;
}

}  // namespace assetgen
