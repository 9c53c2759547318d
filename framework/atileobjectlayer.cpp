/*
 * Draws a layer of freely placed tiles and finds which of them may show in a view. SetTiles stores
 * the tiles, makes their joint bounds the drawable's position, and files each tile's index under
 * every square of a coarse grid it overlaps, or in a list of wide tiles. Render asks TilesNear for
 * the indices under the view, which merges the wide list with the indices in the squares that view
 * touches. Draw then stretches and mirrors each tile's atlas frame into its rectangle. The grid
 * holds only for the tiles last passed to SetTiles.
 */
#include "framework/atileobjectlayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "framework/acamera.h"
#include "framework/arectangle.h"
#include "platform/device.h"
#include "platform/graphics.h"

namespace {

// At most this many buckets a side, and a tile over more than this many
// buckets is wide.
constexpr int kMaxBucketsASide = 256;
constexpr int kMaxBucketsATile = 16;
// Buckets are never smaller than this, so a small layer gets few of them: a layer 1000 pixels
// across gets 4 columns rather than 256.
constexpr float kSmallestBucket = 256;

// The bucket of `count` that holds an offset from the grid's corner, the
// first or last for offsets beyond (or not a number).
int BucketOf(float offset, float size, int count) {
    const double bucket = std::floor(static_cast<double>(offset) / size);
    // Written as !(bucket > 0) so that a negative offset and a NaN both give the first bucket,
    // since every comparison with NaN is false.
    if (!(bucket > 0)) {
        return 0;
    }
    // Example: offset 600, size 256, count 4 gives floor(2.34) = 2; offset 2000 gives 7, cut to 3.
    // The comparison is made in double before the cast to int.
    return bucket < count - 1 ? static_cast<int>(bucket) : count - 1;
}

}  // namespace

void ATileObjectLayer::SetTiles(std::vector<Tile> newTiles) {
    tiles = std::move(newTiles);
    // Both ends of each tile are taken, so a tile with a negative width or height still counts
    // from left + width to left.
    float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
    for (const Tile& tile : tiles) {
        left = std::min({left, tile.left, tile.left + tile.width});
        top = std::min({top, tile.top, tile.top + tile.height});
        right = std::max({right, tile.left, tile.left + tile.width});
        bottom = std::max({bottom, tile.top, tile.top + tile.height});
    }
    // No tiles: the bounds are a zero rectangle at the origin.
    if (tiles.empty()) {
        left = top = right = bottom = 0;
    }
    position->InitFromCorner(left, top, right - left, bottom - top);

    gridLeft_ = left;
    gridTop_ = top;
    const double side = std::max(right - left, bottom - top);
    // Buckets grow with the larger side so the grid stays within 256 a side: a layer 100000 pixels
    // wide gets buckets of about 390.6 pixels.
    bucketSize_ = static_cast<float>(std::max<double>(kSmallestBucket, side / kMaxBucketsASide));
    if (!std::isfinite(bucketSize_)) {
        bucketSize_ = FLT_MAX;  // one bucket, or a row of them, for tiles beyond any world
    }
    // Buckets needed to reach the far edge: an extent of 1000 at 256 pixels lands in bucket 3, so
    // 4 buckets, while exactly 1024 lands in bucket 4, so 5.
    const auto bucketsAcross = [this](float extent) {
        return BucketOf(extent, bucketSize_, kMaxBucketsASide) + 1;
    };
    bucketColumns_ = bucketsAcross(right - left);
    bucketRows_ = bucketsAcross(bottom - top);
    buckets_.assign(static_cast<std::size_t>(bucketColumns_) * bucketRows_, {});
    wide_.clear();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        const auto column = [&](float x) {
            return BucketOf(x - gridLeft_, bucketSize_, bucketColumns_);
        };
        const auto row = [&](float y) { return BucketOf(y - gridTop_, bucketSize_, bucketRows_); };
        const int c1 = column(std::min(tile.left, tile.left + tile.width));
        const int c2 = column(std::max(tile.left, tile.left + tile.width));
        const int r1 = row(std::min(tile.top, tile.top + tile.height));
        const int r2 = row(std::max(tile.top, tile.top + tile.height));
        // Example: a tile over 5 columns and 4 rows touches 20 buckets, more than 16, so it goes
        // to wide_ and is part of every query.
        if ((c2 - c1 + 1) * (r2 - r1 + 1) > kMaxBucketsATile) {
            wide_.push_back(i);
            continue;
        }
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) {
                buckets_[static_cast<std::size_t>(r) * bucketColumns_ + c].push_back(i);
            }
        }
    }
}

const std::vector<std::size_t>& ATileObjectLayer::TilesNear(float left, float top, float right,
                                                            float bottom) {
    // near_ is reused by every call, so the returned list holds only until the next call. Wide
    // tiles start it since they are in no bucket.
    near_ = wide_;
    // Query edges beyond the grid are clamped to its outer buckets, so a view past the tiles still
    // checks the nearest row or column.
    const int c1 = BucketOf(left - gridLeft_, bucketSize_, bucketColumns_);
    const int c2 = BucketOf(right - gridLeft_, bucketSize_, bucketColumns_);
    const int r1 = BucketOf(top - gridTop_, bucketSize_, bucketRows_);
    const int r2 = BucketOf(bottom - gridTop_, bucketSize_, bucketRows_);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const auto& found = buckets_[static_cast<std::size_t>(r) * bucketColumns_ + c];
            near_.insert(near_.end(), found.begin(), found.end());
        }
    }
    // In drawing order, each once however many buckets it overlaps.
    std::sort(near_.begin(), near_.end());
    near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
    return near_;
}

void ATileObjectLayer::Render(ACamera* camera) {
    // Nothing is drawn when hidden, when empty, or when the bounds that SetTiles set are outside
    // the camera's view.
    if (!visible || tiles.empty() || (camera && !camera->IsVisible(*position))) {
        return;
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    // A layer's opacity, as for every drawable: outside 0..1 leaves the alpha alone.
    if (alpha >= 0 && alpha <= 1) {
        graphics.SetAlpha(alpha);
    }
    graphics.SetColor(tintRed, tintGreen, tintBlue);
    // Without a camera the world is the screen.
    const ARectangle view = camera ? camera->view
                                   : ARectangle(static_cast<float>(graphics.Width()) / 2,
                                                static_cast<float>(graphics.Height()) / 2,
                                                static_cast<float>(graphics.Width()) / 2,
                                                static_cast<float>(graphics.Height()) / 2);
    // The indices come sorted, so overlapping tiles draw in the order given to SetTiles.
    for (const std::size_t i : TilesNear(view.Left(), view.Top(), view.Right(), view.Bottom())) {
        Draw(tiles[i], camera);
    }
}

void ATileObjectLayer::Draw(const Tile& tile, ACamera* camera) {
    ARectangle bounds;
    bounds.InitFromCorner(tile.left, tile.top, tile.width, tile.height);
    ATextureAtlas& atlas = *tile.atlas;
    // Each tile checks its own rectangle as well, since a bucket the view touches may hold tiles
    // lying outside the view.
    if (!atlas.image || (camera && !camera->IsVisible(bounds))) {
        return;
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    // The camera moves whole pixels; a stretched tile keeps its fraction.
    AObject2d corner;
    // Example: left 10.75 floors to 10 with fraction 0.75; the camera maps 10 to the screen and
    // the fraction is added back, so a 32-wide tile centres at 0.75 + 16 past that point.
    corner.x = std::floor(tile.left);
    corner.y = std::floor(tile.top);
    const float fractionX = tile.left - corner.x;
    const float fractionY = tile.top - corner.y;
    if (camera) {
        camera->WorldToScreen(corner, corner);
    }
    const float centreX = corner.x + fractionX + tile.width / 2;
    const float centreY = corner.y + fractionY + tile.height / 2;
    // SetFrame must come before the source coordinates are read, since it sets sourceX and sourceY
    // for the frame, and a tile set adds its margin there.
    atlas.SetFrame(tile.frame);
    // Scale is the tile's size over the cell's: a 64-wide tile of a 32-wide cell draws at scale 2,
    // or -2 when mirrored. A negative width also gives a negative scale about the same midpoint.
    const float cellWidth = static_cast<float>(atlas.CellWidth());
    const float cellHeight = static_cast<float>(atlas.CellHeight());
    // Stretched about the tile's centre; a negative scale mirrors it there.
    graphics.DrawImageRect(*atlas.image, centreX, centreY,
                           {atlas.sourceX, atlas.sourceY, atlas.CellWidth(), atlas.CellHeight()},
                           {cellWidth / 2, cellHeight / 2}, 0,
                           tile.width / cellWidth * (tile.flipHorizontal ? -1.0f : 1.0f),
                           tile.height / cellHeight * (tile.flipVertical ? -1.0f : 1.0f), 0,
                           &atlas.CellCover());
}
