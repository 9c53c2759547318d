#include "framework/atilemap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "framework/acamera.h"
#include "framework/alayer.h"
#include "framework/atileset.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/runtimeerror.h"

namespace {

// Whole pixels from a float, as the drawing arithmetic needs them.
int Trunc(float value) {
    return static_cast<int>(value);
}

int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

}  // namespace

ATileMap& ATileMap::Init(std::shared_ptr<ATextureAtlas> atlas, int newColumns, int newRows) {
    InitDrawable();
    viewPosition = std::make_shared<AVector2d>();
    Resize(newColumns, newRows);
    SetTileSet(std::move(atlas));
    return *this;
}

int ATileMap::GetTile(int col, int row) const {
    return Inside(col, row) ? tiles[col + row * columns] : kEmpty;
}

std::uint8_t ATileMap::GetFlips(int col, int row) const {
    return Inside(col, row) ? flips[col + row * columns] : 0;
}

void ATileMap::AddTileSet(std::shared_ptr<ATextureAtlas> atlas, int firstIndex, int count) {
    // Kept in order of their first tiles, so that a tile is found by a binary
    // search and belongs, as in the map file, to the set that starts last
    // before it.
    const auto at = std::upper_bound(
        moreTileSets.begin(), moreTileSets.end(), firstIndex,
        [](int first, const MoreTiles& more) { return first < more.firstIndex; });
    moreTileSets.insert(at, {firstIndex, count, std::move(atlas)});
    ++revision;
}

ATextureAtlas* ATileMap::AtlasFor(int& index) const {
    // Every drawn cell asks: an image collection adds a set for each picture.
    auto after = std::upper_bound(
        moreTileSets.begin(), moreTileSets.end(), index,
        [](int value, const MoreTiles& more) { return value < more.firstIndex; });
    if (after != moreTileSets.begin()) {
        const MoreTiles& more = *std::prev(after);
        const long long frame = static_cast<long long>(index) - more.firstIndex;
        if (frame < more.count) {
            index = static_cast<int>(frame);
            return more.atlas.get();
        }
    }
    return tileSet.get();
}

void ATileMap::SetTile(int col, int row, int value) {
    SetFlippedTile(col, row, value, 0);
}

void ATileMap::SetFlippedTile(int col, int row, int value, std::uint8_t flags) {
    if (!Inside(col, row)) {
        return;
    }
    tiles[col + row * columns] = value;
    flips[col + row * columns] = flags;
    rotatedTiles = rotatedTiles || (flags & kFlipDiagonal) != 0;
    ++revision;
}

void ATileMap::AnimateTile(int value, std::vector<Frame> frames) {
    ++revision;
    if (const auto found = animations.find(value); found != animations.end()) {
        animationFrames -= found->second.frames.size();
        animations.erase(found);
    }
    if (frames.empty()) {
        return;
    }
    if (animationFrames + frames.size() > kMaxAnimationFrames) {
        throw platform::RuntimeError("the map's animated tiles have more than " +
                                     std::to_string(kMaxAnimationFrames) +
                                     " frames in all, more than a map may have");
    }
    Animation animation;
    animation.ends.reserve(frames.size());
    for (const Frame& frame : frames) {
        animation.total += std::max(frame.duration, 0);
        animation.ends.push_back(animation.total);
    }
    animationFrames += frames.size();
    animation.frames = std::move(frames);
    animations[value] = std::move(animation);
}

int ATileMap::ShownTile(int value) const {
    if (animations.empty() || value == kEmpty) {
        return value;
    }
    const auto found = animations.find(value);
    if (found == animations.end()) {
        return value;
    }
    const Animation& animation = found->second;
    if (animation.total <= 0) {
        return animation.frames.front().value;
    }
    // Every copy of the tile shows the same frame, as in Tiled: the first
    // that ends after the time (frames of no time never do).
    const long long time =
        static_cast<long long>(static_cast<unsigned>(platform::Millisecs())) % animation.total;
    const auto shown = std::upper_bound(animation.ends.begin(), animation.ends.end(), time);
    return animation.frames[static_cast<std::size_t>(shown - animation.ends.begin())].value;
}

int ATileMap::CellCenterX(int col) const {
    const int k = col * tileWidth + tileWidth / 2;
    return Trunc(static_cast<float>(k) - position->halfWidth + position->x);
}

int ATileMap::CellCenterY(int row) const {
    const int k = row * tileHeight + tileHeight / 2;
    return Trunc(static_cast<float>(k) - position->halfHeight + position->y);
}

void ATileMap::UpdateSize() {
    // In 64 bits: rows without columns may be many.
    position->halfWidth = static_cast<float>((static_cast<long long>(tileWidth) * columns) / 2);
    position->halfHeight = static_cast<float>((static_cast<long long>(tileHeight) * rows) / 2);
}

void ATileMap::Resize(int newColumns, int newRows) {
    // A negative size is no size: the grid can only be empty then.
    newColumns = std::max(newColumns, 0);
    newRows = std::max(newRows, 0);
    if (newColumns != columns || newRows != rows) {
        columns = newColumns;
        rows = newRows;
        tiles.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
        UpdateSize();
    }
    std::fill(tiles.begin(), tiles.end(), kEmpty);
    flips.assign(tiles.size(), 0);
    rotatedTiles = false;
    ++revision;
}

void ATileMap::SetTileSet(std::shared_ptr<ATextureAtlas> atlas) {
    tileSet = std::move(atlas);
    tileWidth = tileSet ? tileSet->CellWidth() : 0;
    tileHeight = tileSet ? tileSet->CellHeight() : 0;
    // The map draws itself, cell by cell, never through a resource.
    resource = nullptr;
    UpdateSize();
    ++revision;
}

bool ATileMap::FillsCell(int col, int row) const {
    const int value = GetTile(col, row);
    const auto found = animations.find(value);
    if (found == animations.end()) {
        return PictureFillsCell(value);
    }
    // Any of its pictures may be the one shown when the map is drawn; found
    // once for all the cells of the tile.
    const Animation& animation = found->second;
    if (animation.fillsRevision != revision) {
        animation.fills =
            std::all_of(animation.frames.begin(), animation.frames.end(),
                        [this](const Frame& frame) { return PictureFillsCell(frame.value); });
        animation.fillsRevision = revision;
    }
    return animation.fills;
}

bool ATileMap::PictureFillsCell(int value) const {
    ATextureAtlas* atlas = value != kEmpty ? AtlasFor(value) : nullptr;
    if (!atlas || !atlas->image) {
        return false;
    }
    atlas->SetFrame(value);
    const platform::Cover& cover = atlas->CellCover();
    // Flipped or rotated (square tiles only), a full opaque cell stays one.
    return cover.opaque &&
           cover.shown == platform::PixelRect{atlas->sourceX, atlas->sourceY, atlas->CellWidth(),
                                              atlas->CellHeight()};
}

void ATileMap::Render(ACamera* camera) {
    float sx = 0;
    float sy = 0;
    int destX = 0;
    int destY = 0;
    int spanWidth = 0;
    int spanHeight = 0;
    if (!camera) {
        viewPosition->x = position->x;
        viewPosition->y = position->y;
        destX = Trunc(position->x - position->halfWidth);
        destY = Trunc(position->y - position->halfHeight);
        spanWidth = platform::CurrentGraphics().Width() - destX;
        spanHeight = platform::CurrentGraphics().Height() - destY;
    } else {
        if (!camera->IsVisible(*position)) {
            return;
        }
        spanWidth = Trunc(camera->ViewWidth());
        spanHeight = Trunc(camera->ViewHeight());
        camera->WorldToView(*position, *viewPosition);
        destX = Trunc(camera->viewportOrigin.x);
        destY = Trunc(camera->viewportOrigin.y);
        // The map pixel at the view's top-left corner; negative when the
        // map's edge lies inside the view.
        sx = position->halfWidth - viewPosition->x;
        sy = position->halfHeight - viewPosition->y;
        if (sx < 0) {
            destX = Trunc(static_cast<float>(destX) - sx);
            spanWidth = Trunc(static_cast<float>(spanWidth) + sx);
            sx = 0;
        }
        if (sy < 0) {
            destY = Trunc(static_cast<float>(destY) - sy);
            spanHeight = Trunc(static_cast<float>(spanHeight) + sy);
            sy = 0;
        }
    }
    const int x1 = CeilToInt(sx);
    const int y1 = CeilToInt(sy);
    const int x2 =
        static_cast<int>(std::min<long long>(CeilToInt(sx + static_cast<float>(spanWidth)),
                                             static_cast<long long>(tileWidth) * columns));
    const int y2 = static_cast<int>(std::min<long long>(
        CeilToInt(sy + static_cast<float>(spanHeight)), static_cast<long long>(tileHeight) * rows));
    // A layer's opacity, as for every drawable: outside 0..1 leaves the alpha alone.
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    if (alpha >= 0 && alpha <= 1) {
        graphics.SetAlpha(alpha);
    }
    graphics.SetColor(tintRed, tintGreen, tintBlue);
    DrawCells(x1, y1, x2, y2, destX, destY, hiddenCells.empty() ? nullptr : &hiddenCells);
}

void ATileMap::DrawTiles(int x1, int y1, int x2, int y2, int destX, int destY) {
    DrawCells(x1, y1, x2, y2, destX, destY, nullptr);
}

void ATileMap::DrawCells(int x1, int y1, int x2, int y2, int destX, int destY,
                         const std::vector<bool>* hidden) {
    if (!tileSet || tileWidth <= 0 || tileHeight <= 0 || tiles.empty()) {
        return;
    }
    // Nothing lies outside the map, and tile arithmetic wants pixels inside it.
    if (x1 < 0) {
        destX -= x1;
        x1 = 0;
    }
    if (y1 < 0) {
        destY -= y1;
        y1 = 0;
    }
    x2 = std::min(x2, tileWidth * columns);
    y2 = std::min(y2, tileHeight * rows);
    if (!TilesFitCells()) {
        DrawOverhangingTiles(x1, y1, x2, y2, destX, destY);
        return;
    }
    // Tiles of cells side by side never overlap, so the order they are drawn
    // in changes no pixel: the wholly opaque ones go first, together, and
    // may be drawn without blending, then the rest.
    for (const bool opaquePass : {true, false}) {
        for (int y = y1; y < y2;) {
            const int oy = y % tileHeight;
            const int pieceHeight = std::min(y2 - y, tileHeight - oy);
            const int row = (y - oy) / tileHeight;
            for (int x = x1; x < x2;) {
                const int ox = x % tileWidth;
                const int pieceWidth = std::min(x2 - x, tileWidth - ox);
                const int col = (x - ox) / tileWidth;
                const int cell = col + row * columns;
                int t = ShownTile(GetTile(col, row));
                ATextureAtlas* atlas = t != kEmpty ? AtlasFor(t) : nullptr;
                if (atlas && !(hidden && (*hidden)[static_cast<std::size_t>(cell)])) {
                    atlas->SetFrame(t);
                    if (atlas->CellCover().opaque == opaquePass) {
                        DrawPiece(*atlas, flips[cell], ox, oy, pieceWidth, pieceHeight,
                                  (x - x1) + destX, (y - y1) + destY);
                    }
                }
                x += pieceWidth;
            }
            y += pieceHeight;
        }
    }
}

bool ATileMap::TilesFitCells() const {
    const auto fits = [this](const ATextureAtlas& atlas) {
        const auto* set = dynamic_cast<const ATileSet*>(&atlas);
        return atlas.CellWidth() == tileWidth && atlas.CellHeight() == tileHeight &&
               (!set || (set->offsetX == 0 && set->offsetY == 0));
    };
    // A rotated tile that is not square stands across its cell's borders.
    return fits(*tileSet) && (!rotatedTiles || tileWidth == tileHeight) &&
           std::all_of(moreTileSets.begin(), moreTileSets.end(),
                       [&](const MoreTiles& more) { return fits(*more.atlas); });
}

void ATileMap::DrawOverhangingTiles(int x1, int y1, int x2, int y2, int destX, int destY) {
    // How far a tile can reach beyond its own cell, in any direction.
    int reachX = 0;
    int reachY = 0;
    const auto reach = [&](const ATextureAtlas& atlas) {
        const auto* set = dynamic_cast<const ATileSet*>(&atlas);
        reachX = std::max(reachX, atlas.CellWidth() + (set ? std::abs(set->offsetX) : 0));
        reachY = std::max(reachY, atlas.CellHeight() + (set ? std::abs(set->offsetY) : 0));
    };
    reach(*tileSet);
    for (const MoreTiles& more : moreTileSets) {
        reach(*more.atlas);
    }
    const int firstCol = std::max(0, (x1 - reachX) / tileWidth);
    const int lastCol = std::min(columns - 1, (x2 + reachX) / tileWidth);
    const int firstRow = std::max(0, (y1 - reachY) / tileHeight);
    const int lastRow = std::min(rows - 1, (y2 + reachY) / tileHeight);
    // Row by row, left to right, each tile whole on its cell's bottom-left
    // corner, so later tiles cover earlier ones where they overlap.
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            int t = ShownTile(GetTile(col, row));
            ATextureAtlas* atlas = t != kEmpty ? AtlasFor(t) : nullptr;
            if (!atlas) {
                continue;
            }
            const std::uint8_t flags = flips[col + row * columns];
            // A rotated tile is as wide as the tile is high, on the same corner.
            const bool rotated = flags & kFlipDiagonal;
            const int width = rotated ? atlas->CellHeight() : atlas->CellWidth();
            const int height = rotated ? atlas->CellWidth() : atlas->CellHeight();
            const auto* set = dynamic_cast<const ATileSet*>(atlas);
            const int left = col * tileWidth + (set ? set->offsetX : 0);
            const int top = (row + 1) * tileHeight - height + (set ? set->offsetY : 0);
            const int px1 = std::max(left, x1);
            const int py1 = std::max(top, y1);
            const int px2 = std::min(left + width, x2);
            const int py2 = std::min(top + height, y2);
            if (px1 >= px2 || py1 >= py2) {
                continue;
            }
            atlas->SetFrame(t);
            DrawPiece(*atlas, flags, px1 - left, py1 - top, px2 - px1, py2 - py1,
                      (px1 - x1) + destX, (py1 - y1) + destY);
        }
    }
}

void ATileMap::DrawPiece(ATextureAtlas& atlas, std::uint8_t flags, int ox, int oy, int pieceWidth,
                         int pieceHeight, int left, int top) {
    if (flags == 0) {
        atlas.DrawRegionCentered(pieceWidth / 2 + left, pieceHeight / 2 + top, ox, oy, pieceWidth,
                                 pieceHeight, 0);
    } else {
        DrawFlippedPiece(atlas, flags, ox, oy, pieceWidth, pieceHeight, left, top);
    }
}

void ATileMap::DrawFlippedPiece(ATextureAtlas& atlas, std::uint8_t flags, int ox, int oy,
                                int pieceWidth, int pieceHeight, int left, int top) {
    if (!atlas.image) {
        return;
    }
    const bool horizontal = flags & kFlipHorizontal;
    const bool vertical = flags & kFlipVertical;
    const bool rotated = flags & kFlipDiagonal;
    const float hs = horizontal ? -1.0f : 1.0f;
    const float vs = vertical ? -1.0f : 1.0f;
    // The part of the unflipped tile that lands on this piece once flipped;
    // the mirrors work on the tile as drawn, its sides swapped when rotated.
    const int drawnWidth = rotated ? atlas.CellHeight() : atlas.CellWidth();
    const int drawnHeight = rotated ? atlas.CellWidth() : atlas.CellHeight();
    const int mirroredX = horizontal ? drawnWidth - ox - pieceWidth : ox;
    const int mirroredY = vertical ? drawnHeight - oy - pieceHeight : oy;
    int srcX = mirroredX;
    int srcY = mirroredY;
    int srcWidth = pieceWidth;
    int srcHeight = pieceHeight;
    // Centre of the piece on screen; the linear part mirrors, and with the
    // diagonal flip swaps x and y before mirroring.
    platform::Matrix m{hs,
                       0,
                       0,
                       vs,
                       static_cast<float>(left) + static_cast<float>(pieceWidth) / 2,
                       static_cast<float>(top) + static_cast<float>(pieceHeight) / 2};
    if (rotated) {
        srcX = mirroredY;
        srcY = mirroredX;
        std::swap(srcWidth, srcHeight);
        m.ix = 0;
        m.iy = vs;
        m.jx = hs;
        m.jy = 0;
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    graphics.Transform(m);
    graphics.DrawImageRect(*atlas.image, 0, 0,
                           {atlas.sourceX + srcX, atlas.sourceY + srcY, srcWidth, srcHeight},
                           {static_cast<float>(srcWidth) / 2, static_cast<float>(srcHeight) / 2}, 0,
                           1, 1, 0, &atlas.CellCover());
}

void ATileMap::AddCollisionRectangles(ALayer& layer) const {
    // A map with rows but no columns (or the reverse) has nothing to merge.
    if (tiles.empty()) {
        return;
    }
    std::vector<bool> visited(tiles.size(), false);
    const auto open = [&](int col, int row) {
        return tiles[col + row * columns] != kEmpty && !visited[col + row * columns];
    };
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            if (!open(col, row)) {
                continue;
            }
            int w = 1;
            while (col + w < columns && open(col + w, row)) {
                ++w;
            }
            // Grow downward while the whole width of the next row is free.
            const auto rowOpen = [&](int r) {
                for (int c = col; c < col + w; ++c) {
                    if (!open(c, r)) {
                        return false;
                    }
                }
                return true;
            };
            int h = 1;
            while (row + h < rows && rowOpen(row + h)) {
                ++h;
            }
            auto rect = std::make_shared<ARectangle>();
            rect->halfWidth = static_cast<float>((tileWidth * w) / 2);
            rect->halfHeight = static_cast<float>((tileHeight * h) / 2);
            rect->x = (static_cast<float>(col * tileWidth) + position->x) + rect->halfWidth -
                      position->halfWidth;
            rect->y = (static_cast<float>(row * tileHeight) + position->y) + rect->halfHeight -
                      position->halfHeight;
            layer.AddObstacle(rect);
            for (int r = row; r < row + h; ++r) {
                std::fill_n(visited.begin() + (col + r * columns), w, true);
            }
        }
    }
}
