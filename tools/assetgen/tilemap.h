#pragma once

#include <string>
#include <vector>

#include "cityart.h"
#include "citylayout.h"

namespace assetgen {

struct TileLayer {
    std::string name;
    std::vector<int> gids;  // one per cell, row by row; 0 is empty, tile i is i + 1
};

// The city cut into 48 x 48 tiles: one tile set picture, each distinct tile once, and the
// tile layers in drawing order.
struct TiledCity {
    static constexpr int kColumns = 16;  // tiles per row of the tile set picture
    int cols = 0;
    int rows = 0;
    Image tileset;
    int tileCount = 0;
    std::vector<TileLayer> layers;
};

// Names the game looks for.
inline const char* const kBlockingLayer = "Colisiones";
inline const char* const kWalkingLayer = "Objetos";

// Cuts the painted layers into tiles. Throws if a blocked cell came out empty, since the
// game reads blocked cells from the non-empty cells of the blocking layer.
TiledCity CutIntoTiles(const CityLayout& city, const CityLayers& layers);

// The map file in Tiled's format, with CSV layer data.
std::string WriteTmx(const TiledCity& map, const std::string& tilesetSource);

// Draws layers [first, last) from the tile set as the game would, for previews.
Image ComposeLayers(const TiledCity& map, size_t first, size_t last);
Image ComposeMap(const TiledCity& map);

}  // namespace assetgen
