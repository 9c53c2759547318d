#pragma once

#include <string>

#include "framework/atextureatlas.h"

// The tile set of a Tiled map: an atlas whose cells may sit inside an outer
// margin, and whose tiles answer to the global ids firstGid up to
// firstGid + tileCount - 1 of the map's cells.
class ATileSet : public ATextureAtlas {
  public:
    // `tileCount` 0 means every whole cell of the picture; a larger count
    // than the picture's cells is cut to them.
    ATileSet(const std::u16string& path, int cellWidth, int cellHeight, int spacing, int margin,
             int firstGid, int tileCount);

    void SetFrame(int index) override;

    // Whether a global id (without flip flags) names one of this set's tiles.
    bool HasGlobalId(long long gid) const {
        return gid >= firstGid && gid < static_cast<long long>(firstGid) + tileCount;
    }

    int margin = 0;
    int firstGid = 1;
    int tileCount = 0;
    // Where the map that names this set finds its files, for its other sets.
    std::u16string directory;
    // The set's tiles are not the map's cells: they stand on a cell's
    // bottom-left corner, shifted by the offset, and may overlap.
    bool ownTileSize = false;
    int offsetX = 0;
    int offsetY = 0;
};
