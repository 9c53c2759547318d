#include "framework/atileset.h"

#include <algorithm>

namespace {

// Cells that fit after the margin; the last cell needs no spacing after it.
int CellsAfterMargin(int size, int margin, int cell, int spacing) {
    const int step = cell + spacing;
    return step > 0 && size - margin >= cell ? (size - margin + spacing) / step : 0;
}

}  // namespace

ATileSet::ATileSet(const std::u16string& path, int newCellWidth, int newCellHeight, int spacing,
                   int newMargin, int newFirstGid, int newTileCount)
    : ATextureAtlas(path, newCellWidth, newCellHeight, spacing, spacing),
      margin(newMargin),
      firstGid(newFirstGid) {
    columns = CellsAfterMargin(Width(), margin, cellWidth, spacingX);
    rows = CellsAfterMargin(Height(), margin, cellHeight, spacingY);
    // A claim beyond the picture's cells is cut to them: ids past the real
    // tiles then belong to no set. Without a picture nothing is drawn, so
    // the claim stands and costs nothing.
    tileCount = newTileCount <= 0 ? FrameCount()
                : image           ? std::min(newTileCount, FrameCount())
                                  : newTileCount;
}

void ATileSet::SetFrame(int index) {
    ATextureAtlas::SetFrame(index);
    if (columns > 0) {
        sourceX += margin;
        sourceY += margin;
    }
}
