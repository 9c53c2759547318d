#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/adrawableresource.h"
#include "platform/image.h"
#include "platform/matrix.h"

// A picture cut into a uniform grid of cells, numbered row by row from the
// top-left, drawing one selected cell (or a rectangle measured from it) at a
// time. Atlases draw at whole pixels. A missing picture acts as an empty one
// of size 0: no cells, nothing drawn.
class ATextureAtlas : public ADrawableResource {
  public:
    // The picture through the image library, one frame, handle top-left.
    ATextureAtlas(const std::u16string& path, int cellWidth, int cellHeight, int spacingX,
                  int spacingY);
    // Cells of 40 x 50 without spacing over an already loaded picture.
    explicit ATextureAtlas(std::shared_ptr<platform::Image> image);

    virtual void Setup(int cellWidth, int cellHeight, int spacingX, int spacingY);
    virtual int FrameCount() const { return rows * columns; }
    virtual int CellWidth() const { return cellWidth; }
    virtual int CellHeight() const { return cellHeight; }
    // Not range-checked; an atlas without columns selects nothing.
    virtual void SetFrame(int index);
    // Top-left corner at (x, y), turning about it.
    virtual void DrawRegion(int x, int y, int offsetX, int offsetY, int width, int height,
                            float rotation);
    virtual void DrawCell(float x, float y, float rotation);
    // Centred on (x, y), turning about the centre.
    virtual void DrawRegionCentered(int x, int y, int offsetX, int offsetY, int width, int height,
                                    float rotation);

    // What of the selected cell shows, measured on its first draw and kept
    // (for the picture's cells; a frame beyond them is measured each time).
    const platform::Cover& CellCover();

    void Draw(float x, float y, float rotation) override;
    int Width() const override;
    int Height() const override;

    std::shared_ptr<platform::Image> image;
    int cellWidth = 0;
    int cellHeight = 0;
    int spacingX = 0;
    int spacingY = 0;
    int columns = 0;
    int rows = 0;
    int frame = 0;
    int sourceX = 0;
    int sourceY = 0;

  private:
    struct MeasuredCell {
        platform::PixelRect cell{0, 0, -1, -1};  // none yet
        platform::Cover cover;
    };

    // The rectangle with `origin`, a point in it, at (x, y).
    void DrawAround(platform::Point origin, int x, int y, int offsetX, int offsetY, int width,
                    int height, float rotation);

    // By frame; a cell is measured again if its rectangle changed since.
    std::vector<MeasuredCell> measured_;
    platform::Cover uncached_;
};
