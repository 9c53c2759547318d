#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/adrawable.h"
#include "framework/atextureatlas.h"
#include "framework/avector2d.h"

// A drawable grid of tiles from one tile set. It draws only what the camera
// sees, answers which tile lies in a cell and where a cell's centre is, and
// merges its non-empty cells into few rectangles for a layer's obstacles.
class ATileMap : public ADrawable {
  public:
    // The value of an empty cell, and the answer for cells outside the grid.
    static constexpr int kEmpty = -99999;

    // Tiled's flip flags of a cell. The diagonal flip swaps the axes first,
    // then the horizontal and vertical flips mirror the result.
    static constexpr std::uint8_t kFlipHorizontal = 4;
    static constexpr std::uint8_t kFlipVertical = 2;
    static constexpr std::uint8_t kFlipDiagonal = 1;

    void Render(ACamera* camera) override;

    virtual int GetTile(int col, int row) const;
    virtual void AddCollisionRectangles(ALayer& layer) const;
    virtual int Columns() const { return columns; }
    virtual int Rows() const { return rows; }
    virtual int CellCenterX(int col) const;
    virtual int CellCenterY(int row) const;
    virtual void UpdateSize();
    // Always empties every cell, even at the same size.
    virtual void Resize(int newColumns, int newRows);
    virtual void SetTileSet(std::shared_ptr<ATextureAtlas> atlas);
    // Stores an unflipped tile; ignored outside the grid.
    virtual void SetTile(int col, int row, int value);
    // Draws map pixels x1 <= x < x2, y1 <= y < y2 with (x1, y1) at (destX, destY),
    // in pieces that never cross a tile border.
    virtual void DrawTiles(int x1, int y1, int x2, int y2, int destX, int destY);

    // Fresh drawable state, an empty grid of the size, and the tile set.
    ATileMap& Init(std::shared_ptr<ATextureAtlas> atlas, int newColumns, int newRows);

    // A tile drawn with flip flags (kFlip...); ignored outside the grid.
    void SetFlippedTile(int col, int row, int value, std::uint8_t flags);
    std::uint8_t GetFlips(int col, int row) const;

    // A further tile set for maps whose cells come from several: cell values
    // firstIndex .. firstIndex + count - 1 are its frames 0 .. count - 1.
    // Its cells must be the map's size.
    void AddTileSet(std::shared_ptr<ATextureAtlas> atlas, int firstIndex, int count);

    // One picture of an animated tile: the cell value shown, and for how
    // many milliseconds.
    struct Frame {
        int value;
        int duration;
    };
    // Cells of `value` show `frames` in turn, on the game clock, starting
    // over after the last; at time 0 the first. No frames: no animation.
    // More than kMaxAnimationFrames frames in all the map's animations
    // raise a platform::RuntimeError saying so.
    void AnimateTile(int value, std::vector<Frame> frames);
    static constexpr std::size_t kMaxAnimationFrames = 1 << 16;
    // The value a cell of `value` shows now.
    int ShownTile(int value) const;

    // Whether the cell's tile, in every picture it shows, fills the whole
    // cell with opaque pixels, hiding whatever is drawn under it.
    bool FillsCell(int col, int row) const;
    // Whether every tile set's tiles are exactly the cells, unshifted.
    bool TilesFitCells() const;
    // Counts the changes of the cells, their tile sets and their animations
    // made through the functions above.
    unsigned Revision() const { return revision; }

    int columns = 0;
    int rows = 0;
    std::vector<int> tiles;
    int tileWidth = 0;
    int tileHeight = 0;
    std::shared_ptr<AVector2d> viewPosition = std::make_shared<AVector2d>();
    std::shared_ptr<ATextureAtlas> tileSet;
    // Flip flags per cell, parallel to `tiles`; all zero for a map without flips.
    std::vector<std::uint8_t> flips;

    struct MoreTiles {
        int firstIndex;
        int count;
        std::shared_ptr<ATextureAtlas> atlas;
    };
    std::vector<MoreTiles> moreTileSets;

    struct Animation {
        std::vector<Frame> frames;
        // When each frame ends, from the start of the animation: the frame
        // shown at a time is found by a binary search.
        std::vector<long long> ends;
        long long total = 0;
        // Whether every picture fills its cell, found at `fillsRevision`.
        mutable bool fills = false;
        mutable unsigned fillsRevision = ~0u;
    };
    std::unordered_map<int, Animation> animations;

    // Cells (column + row * columns) that Render leaves out, because maps
    // drawn over this one hide them; empty when it draws every cell. Kept by
    // whoever draws the maps over it (see TileCover).
    std::vector<bool> hiddenCells;

  private:
    // Whether any cell holds a diagonally flipped (rotated) tile.
    bool rotatedTiles = false;
    unsigned revision = 0;
    std::size_t animationFrames = 0;

    bool Inside(int col, int row) const {
        return col >= 0 && row >= 0 && col < columns && row < rows;
    }
    // The atlas that draws a cell value, and the value made its frame.
    ATextureAtlas* AtlasFor(int& index) const;
    // Whether a tile of `value` fills its cell, not looking at animations.
    bool PictureFillsCell(int value) const;
    // DrawTiles, leaving out the cells of `hidden` when it is not null.
    void DrawCells(int x1, int y1, int x2, int y2, int destX, int destY,
                   const std::vector<bool>* hidden);
    void DrawOverhangingTiles(int x1, int y1, int x2, int y2, int destX, int destY);
    void DrawPiece(ATextureAtlas& atlas, std::uint8_t flags, int ox, int oy, int pieceWidth,
                   int pieceHeight, int left, int top);
    void DrawFlippedPiece(ATextureAtlas& atlas, std::uint8_t flags, int ox, int oy, int pieceWidth,
                          int pieceHeight, int left, int top);
};
