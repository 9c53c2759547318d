#include "framework/atileobjectlayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "framework/acamera.h"
#include "framework/arectangle.h"
#include "platform/device.h"
#include "platform/graphics.h"

void ATileObjectLayer::SetTiles(std::vector<Tile> newTiles) {
    tiles = std::move(newTiles);
    float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
    for (const Tile& tile : tiles) {
        left = std::min(left, tile.left);
        top = std::min(top, tile.top);
        right = std::max(right, tile.left + tile.width);
        bottom = std::max(bottom, tile.top + tile.height);
    }
    if (tiles.empty()) {
        left = top = right = bottom = 0;
    }
    position->InitFromCorner(left, top, right - left, bottom - top);
}

void ATileObjectLayer::Render(ACamera* camera) {
    if (!visible || tiles.empty() || (camera && !camera->IsVisible(*position))) {
        return;
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    // A layer's opacity, as for every drawable: outside 0..1 leaves the alpha alone.
    if (alpha >= 0 && alpha <= 1) {
        graphics.SetAlpha(alpha);
    }
    for (const Tile& tile : tiles) {
        ARectangle bounds;
        bounds.InitFromCorner(tile.left, tile.top, tile.width, tile.height);
        ATextureAtlas& atlas = *tile.atlas;
        if (!atlas.image || (camera && !camera->IsVisible(bounds))) {
            continue;
        }
        // The camera moves whole pixels; a stretched tile keeps its fraction.
        AObject2d corner;
        corner.x = std::floor(tile.left);
        corner.y = std::floor(tile.top);
        const float fractionX = tile.left - corner.x;
        const float fractionY = tile.top - corner.y;
        if (camera) {
            camera->WorldToScreen(corner, corner);
        }
        const float centreX = corner.x + fractionX + tile.width / 2;
        const float centreY = corner.y + fractionY + tile.height / 2;
        atlas.SetFrame(tile.frame);
        const float cellWidth = static_cast<float>(atlas.CellWidth());
        const float cellHeight = static_cast<float>(atlas.CellHeight());
        // Stretched about the tile's centre; a negative scale mirrors it there.
        graphics.DrawImageRect(
            *atlas.image, centreX, centreY,
            {atlas.sourceX, atlas.sourceY, atlas.CellWidth(), atlas.CellHeight()},
            {cellWidth / 2, cellHeight / 2}, 0,
            tile.width / cellWidth * (tile.flipHorizontal ? -1.0f : 1.0f),
            tile.height / cellHeight * (tile.flipVertical ? -1.0f : 1.0f), 0, &atlas.CellCover());
    }
}
