#pragma once

#include "citylayout.h"
#include "image.h"

namespace assetgen {

// The city painted at full size, one picture per map layer, before it is cut into tiles.
struct CityLayers {
    Image ground;    // streets, sidewalks, grass, paving; drawn first
    Image blocking;  // everything that blocks walking: buildings, trees, hedges, water
    Image walking;   // flat decoration where people walk
    Image overhead;  // tree tops reaching over the cell behind them; drawn over people
};

CityLayers PaintCity(const CityLayout& city);

// The painters behind PaintCity, one per kind of thing.
void PaintGround(Image& img, const CityLayout& city);
void PaintDecorations(Image& img, const CityLayout& city);
void PaintBuilding(Image& blocking, Image& ground, const Building& b);
void PaintTree(Image& img, double cx, double cy, TreeKind kind, bool mirrored);
void PaintTreeShadow(Image& img, double cx, double cy);
void PaintHedges(Image& img, const CityLayout& city);
void PaintPond(Image& img, const IntRect& pond);
void PaintFountain(Image& img, const IntRect& fountain);
void PaintBench(Image& img, int x, int y);
void PaintPlanter(Image& img, int x, int y);
void PaintCanal(Image& img, const CityLayout& city);

}  // namespace assetgen
