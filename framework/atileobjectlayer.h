#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/adrawable.h"
#include "framework/atextureatlas.h"

// The tile objects of a Tiled object layer: tiles placed freely in the world,
// each stretched to its own size and mirrored, drawn in the layer's order at
// the drawable's opacity, as Tiled draws them.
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
};
