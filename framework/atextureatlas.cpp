/*
 * Cuts a picture into a grid of cells and draws the selected one. Setup counts the whole cells
 * that fit, SetFrame turns a cell number into its top-left pixel, and every draw goes through
 * DrawAround, which hands a region of the picture to the graphics layer. A cell's measured cover
 * is kept per frame number and reused.
 */
#include "framework/atextureatlas.h"

#include <algorithm>
#include <utility>

#include "framework/aimagelibrary.h"
#include "platform/device.h"
#include "platform/graphics.h"

namespace {

// Whole cells (with their spacing) that fit in a picture's side.
int CellsAcross(int size, int step) {
    // A non-positive step gives no cells instead of dividing by zero; a 100-pixel side with
    // 32-pixel cells and 2 of spacing fits 100 / 34 = 2 cells.
    return step > 0 ? size / step : 0;
}

}  // namespace

ATextureAtlas::ATextureAtlas(const std::u16string& path, int newCellWidth, int newCellHeight,
                             int newSpacingX, int newSpacingY)
    : image(GetImage(path, 1, 0)) {
    Setup(newCellWidth, newCellHeight, newSpacingX, newSpacingY);
}

ATextureAtlas::ATextureAtlas(std::shared_ptr<platform::Image> picture) : image(std::move(picture)) {
    Setup(40, 50, 0, 0);
}

void ATextureAtlas::Setup(int newCellWidth, int newCellHeight, int newSpacingX, int newSpacingY) {
    cellWidth = newCellWidth;
    cellHeight = newCellHeight;
    spacingX = newSpacingX;
    spacingY = newSpacingY;
    columns = CellsAcross(Width(), cellWidth + spacingX);
    rows = CellsAcross(Height(), cellHeight + spacingY);
}

void ATextureAtlas::SetFrame(int index) {
    if (columns <= 0) {
        return;
    }
    // With 5 columns and 32 x 32 cells without spacing, index 7 is column 2 and row (7 - 2) / 5 =
    // 1, so the source corner is (64, 32).
    const int column = index % columns;
    frame = index;
    sourceX = column * (spacingX + cellWidth);
    sourceY = ((index - column) / columns) * (spacingY + cellHeight);
}

void ATextureAtlas::DrawRegion(int x, int y, int offsetX, int offsetY, int width, int height,
                               float rotation) {
    DrawAround({0, 0}, x, y, offsetX, offsetY, width, height, rotation);
}

void ATextureAtlas::DrawCell(float x, float y, float rotation) {
    DrawRegion(static_cast<int>(x), static_cast<int>(y), 0, 0, cellWidth, cellHeight, rotation);
}

void ATextureAtlas::DrawRegionCentered(int x, int y, int offsetX, int offsetY, int width,
                                       int height, float rotation) {
    DrawAround({static_cast<float>(width / 2), static_cast<float>(height / 2)}, x, y, offsetX,
               offsetY, width, height, rotation);
}

void ATextureAtlas::Draw(float x, float y, float rotation) {
    DrawRegionCentered(static_cast<int>(x), static_cast<int>(y), 0, 0, cellWidth, cellHeight,
                       rotation);
}

int ATextureAtlas::Width() const {
    return image ? image->Width() : 0;
}

int ATextureAtlas::Height() const {
    return image ? image->Height() : 0;
}

const platform::Cover& ATextureAtlas::CellCover() {
    const platform::PixelRect cell{sourceX, sourceY, cellWidth, cellHeight};
    // Kept for the picture's real cells only, whatever frame was asked for;
    // any other is measured each time.
    if (frame < 0 || frame >= FrameCount()) {
        uncached_ = image ? image->Measure(cell) : platform::Cover{};
        return uncached_;
    }
    const auto index = static_cast<std::size_t>(frame);
    if (index >= measured_.size()) {
        // Sized to the current cell count on first need, and grown again if a later Setup adds
        // cells.
        measured_.resize(static_cast<std::size_t>(FrameCount()));
    }
    MeasuredCell& measured = measured_[index];
    // Compared by rectangle, so a Setup that moves the cells makes a kept measurement stale, and
    // the cell is measured again.
    if (!(measured.cell == cell)) {
        measured.cell = cell;
        measured.cover = image ? image->Measure(cell) : platform::Cover{};
    }
    return measured.cover;
}

void ATextureAtlas::DrawAround(platform::Point origin, int x, int y, int offsetX, int offsetY,
                               int width, int height, float rotation) {
    if (!image) {
        return;
    }
    const platform::PixelRect region{sourceX + offsetX, sourceY + offsetY, width, height};
    // A region within the selected cell is measured through the cell's.
    const bool inCell = offsetX >= 0 && offsetY >= 0 && offsetX + width <= cellWidth &&
                        offsetY + height <= cellHeight;
    // The cover goes along only when the region lies within the cell; an offset of 8 with width 32
    // on a 32-wide cell sticks out by 8 and gets none.
    platform::CurrentGraphics().DrawImageRect(*image, static_cast<float>(x), static_cast<float>(y),
                                              region, origin, rotation, 1, 1, 0,
                                              inCell ? &CellCover() : nullptr);
}
