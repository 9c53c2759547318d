#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/adrawable.h"
#include "framework/atextureatlas.h"

// The tile objects of a Tiled object layer: tiles placed freely in the world,
// each stretched to its own size and mirrored, drawn in the layer's order at
// the drawable's opacity, as Tiled draws them. A frame looks only at the
// tiles near what the camera sees, found through a coarse grid over them.
class ATileObjectLayer : public ADrawable {
  public:
    struct Tile {
        std::shared_ptr<ATextureAtlas> atlas;
        int frame = 0;
        // The rectangle it fills in the world.
        float left = 0;
        float top = 0;
        float width = 0;
        float height = 0;
        bool flipHorizontal = false;
        bool flipVertical = false;
    };

    // Tiles in drawing order; the drawable's position becomes their bounds.
    void SetTiles(std::vector<Tile> newTiles);
    void Render(ACamera* camera) override;

    std::vector<Tile> tiles;

  private:
    // The tiles that may show in a world rectangle, in drawing order.
    const std::vector<std::size_t>& TilesNear(float left, float top, float right, float bottom);
    void Draw(const Tile& tile, ACamera* camera);

    // Buckets of `bucketSize_` pixels from the tiles' top-left corner, row
    // by row, each with the tiles that overlap it; a tile over many buckets
    // is kept in `wide_` instead, and looked at every frame.
    float gridLeft_ = 0;
    float gridTop_ = 0;
    float bucketSize_ = 1;
    int bucketColumns_ = 0;
    int bucketRows_ = 0;
    std::vector<std::vector<std::size_t>> buckets_;
    std::vector<std::size_t> wide_;
    std::vector<std::size_t> near_;
};
