#include "framework/tiledbuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/tiledfiles.h"
#include "framework/tiledreader.h"
#include "platform/runtimeerror.h"

namespace {

using platform::RuntimeError;

// Turns the global ids of a layer into cell values of its map: ids of the
// map's own tile set become its frames, and ids of the map's other tile sets
// add those sets to the map, each made once for the layer.
class CellValues {
  public:
    CellValues(const tiled::Map& map, const ATextureAtlas* atlas, std::string layer)
        : map_(map),
          set_(dynamic_cast<const ATileSet*>(atlas)),
          base_(set_ ? set_->firstGid : 1),
          layer_(std::move(layer)),
          atlases_(map.tileSets.size()) {}

    int Value(std::uint32_t gid, ATileMap& map) {
        const long long value = static_cast<long long>(gid) - base_;
        const int owner = map_.OwnerOf(gid);
        const bool ownerIsBase = owner < 0 || map_.tileSets[owner].firstGid == base_;
        if (set_ ? set_->HasGlobalId(gid) : map.tileSet != nullptr && ownerIsBase) {
            return static_cast<int>(value);
        }
        if (owner >= 0 && !atlases_[owner] && (!ownerIsBase || !map.tileSet)) {
            Add(owner, map);
        }
        if (owner < 0 || !atlases_[owner] ||
            !TiledBuilder::Holds(map_.tileSets[owner], *atlases_[owner], gid)) {
            throw RuntimeError("layer " + layer_ + " has tile id " + std::to_string(gid) +
                               ", which belongs to no tile set");
        }
        return static_cast<int>(value);
    }

    // Calls `use` with each tile set whose tiles the map draws, in the order
    // of their first ids, and its atlas (the first tile's, for a set of
    // separate pictures).
    template <typename Use>
    void ForEachUsedSet(const Use& use) const {
        for (const int index : map_.byFirstGid) {
            const tiled::TileSet& set = map_.tileSets[index];
            const ATileSet* atlas = atlases_[index]                 ? atlases_[index].get()
                                    : set_ && set.firstGid == base_ ? set_
                                                                    : nullptr;
            if (atlas) {
                use(set, *atlas);
            }
        }
    }

    long long Base() const { return base_; }

  private:
    void Add(int index, ATileMap& map) {
        // Every set is cut into the cells of the map's own set, or of the map.
        const bool own = map.tileSet != nullptr;
        const int cellWidth = own ? map.tileWidth : map_.tileWidth;
        const int cellHeight = own ? map.tileHeight : map_.tileHeight;
        const tiled::TileSet& set = map_.tileSets[index];
        auto& atlas = atlases_[index];
        if (set.picture) {
            atlas = TiledBuilder::Atlas(set, true, cellWidth, cellHeight);
            if (!own) {
                map.SetTileSet(atlas);
            }
            map.AddTileSet(atlas, static_cast<int>(set.firstGid - base_), atlas->tileCount);
            return;
        }
        for (const tiled::Tile& tile : set.tiles) {
            if (!tile.picture) {
                continue;
            }
            auto picture = TiledBuilder::TileAtlas(set, tile, cellWidth, cellHeight);
            if (!map.tileSet) {
                // The grid stays the map's; each picture stands on its cell.
                map.tileSet = picture;
                map.tileWidth = std::clamp(map_.tileWidth, 1, kMaxTile);
                map.tileHeight = std::clamp(map_.tileHeight, 1, kMaxTile);
                map.UpdateSize();
            }
            map.AddTileSet(picture, static_cast<int>(set.firstGid + tile.id - base_), 1);
            atlas = atlas ? atlas : picture;
        }
    }

    const tiled::Map& map_;
    const ATileSet* set_;
    long long base_;
    std::string layer_;
    // By tile set, as made for this layer.
    std::vector<std::shared_ptr<ATileSet>> atlases_;
};

std::uint8_t Flips(std::uint32_t gid) {
    std::uint8_t flags = 0;
    if (gid & tiled::kFlippedHorizontally) {
        flags |= ATileMap::kFlipHorizontal;
    }
    if (gid & tiled::kFlippedVertically) {
        flags |= ATileMap::kFlipVertical;
    }
    if (gid & tiled::kFlippedDiagonally) {
        flags |= ATileMap::kFlipDiagonal;
    }
    return flags;
}

// Tiles larger than their cells, or shifted, overlap; they are drawn row by
// row from the top, left to right, which is only one of Tiled's orders.
void CheckRenderOrder(const std::u16string& order, const ATileMap& map, const std::string& layer) {
    if (order.empty() || order == u"right-down") {
        return;
    }
    const auto overlaps = [](const ATextureAtlas* atlas) {
        const auto* set = dynamic_cast<const ATileSet*>(atlas);
        return set && (set->ownTileSize || set->offsetX != 0 || set->offsetY != 0);
    };
    bool overlapping = overlaps(map.tileSet.get());
    for (const ATileMap::MoreTiles& more : map.moreTileSets) {
        overlapping = overlapping || overlaps(more.atlas.get());
    }
    if (overlapping) {
        throw RuntimeError("layer " + layer + " has tiles that overlap, drawn in the order " +
                           QuotedName(order) +
                           ", which the game does not draw; set the tile render order to Right "
                           "Down (Map > Map Properties)");
    }
}

// The animations of a tile set's tiles, as cell values of a map whose cell
// values are global ids less `base`.
void AnimateTiles(const tiled::TileSet& set, long long base, const ATileSet& atlas, ATileMap& map) {
    const auto has = [&](long long id) {
        return TiledBuilder::Holds(set, atlas, static_cast<std::uint32_t>(set.firstGid + id));
    };
    for (const tiled::Tile& tile : set.tiles) {
        if (!tile.animated) {
            continue;
        }
        std::vector<ATileMap::Frame> frames;
        for (const tiled::Frame& frame : tile.animation) {
            if (!has(frame.tileId)) {
                throw RuntimeError("tile set " + QuotedName(set.name) +
                                   ": an animation shows tile " + std::to_string(frame.tileId) +
                                   ", which the set does not have");
            }
            frames.push_back(
                {static_cast<int>(set.firstGid + frame.tileId - base), frame.duration});
        }
        if (has(tile.id)) {
            map.AnimateTile(static_cast<int>(set.firstGid + tile.id - base), std::move(frames));
        }
    }
}

int FirstId(long long id) {
    return static_cast<int>(std::min<long long>(id, std::numeric_limits<int>::max()));
}

}  // namespace

void TiledBuilder::Tint(std::uint32_t tint, ADrawable& drawable) {
    drawable.tintRed = static_cast<float>(tint >> 16 & 0xFF);
    drawable.tintGreen = static_cast<float>(tint >> 8 & 0xFF);
    drawable.tintBlue = static_cast<float>(tint & 0xFF);
    if ((tint >> 24) != 0xFF) {
        drawable.alpha = (drawable.alpha >= 0 && drawable.alpha <= 1 ? drawable.alpha : 1.0f) *
                         static_cast<float>(tint >> 24) / 255.0f;
    }
}

int TiledBuilder::RoundedPixel(float value) {
    constexpr float kFar = static_cast<float>(kMaxSide) * kMaxTile;
    return static_cast<int>(std::clamp(std::floor(value + 0.5f), -kFar, kFar));
}

std::shared_ptr<ATileSet> TiledBuilder::Atlas(const tiled::TileSet& set, bool mapTileSize,
                                              int tileWidth, int tileHeight) {
    const std::string name = QuotedName(set.name);
    if (set.hasColorKey) {
        throw RuntimeError("tile set " + name +
                           " has a transparent colour key, which is not supported");
    }
    // Tiles of the map's size unless the set says otherwise; larger ones
    // stand on their cell's bottom-left corner.
    const bool ownSize = mapTileSize && set.tileWidth > 0 && set.tileHeight > 0 &&
                         (set.tileWidth != tileWidth || set.tileHeight != tileHeight);
    if (ownSize) {
        tileWidth = set.tileWidth;
        tileHeight = set.tileHeight;
    }
    if (tileWidth > kMaxTile || tileHeight > kMaxTile) {
        throw RuntimeError("tiles of " + std::to_string(tileWidth) + " x " +
                           std::to_string(tileHeight) + " pixels are too large (at most " +
                           std::to_string(kMaxTile) + ")");
    }
    auto atlas = Loaded(set, set.picture->path, [&](const std::u16string& picture) {
        return std::make_shared<ATileSet>(picture, tileWidth, tileHeight, set.spacing, set.margin,
                                          FirstId(set.firstGid), set.tileCount);
    });
    atlas->ownTileSize = ownSize;
    return atlas;
}

std::shared_ptr<ATileSet> TiledBuilder::TileAtlas(const tiled::TileSet& set,
                                                  const tiled::Tile& tile, int cellWidth,
                                                  int cellHeight) {
    auto atlas = Loaded(set, tile.picture->path, [&](const std::u16string& picture) {
        return std::make_shared<ATileSet>(picture, 1, 1, 0, 0, FirstId(set.firstGid + tile.id), 1);
    });
    // One cell, the whole picture, standing on the cell of the map it is in.
    atlas->Setup(atlas->Width(), atlas->Height(), 0, 0);
    atlas->ownTileSize = atlas->Width() != cellWidth || atlas->Height() != cellHeight;
    return atlas;
}

bool TiledBuilder::Holds(const tiled::TileSet& set, const ATileSet& atlas, std::uint32_t gid) {
    if (set.picture) {
        return atlas.HasGlobalId(gid);
    }
    const tiled::Tile* tile = set.TileOf(static_cast<long long>(gid) - set.firstGid);
    return tile && tile->picture;
}

template <typename Make>
std::shared_ptr<ATileSet> TiledBuilder::Loaded(const tiled::TileSet& set,
                                               const std::u16string& picture, const Make& make) {
    const std::string name = QuotedName(set.name);
    RequireFileOrNothing(picture, "tile set picture");
    RequireReadPicture(picture, "tile set " + name);
    std::shared_ptr<ATileSet> atlas = make(picture);
    // Its cells would be left empty without a word (and a set of no known
    // size would own none of the map's ids).
    if (!atlas->image) {
        throw RuntimeError("tile set " + name + ": its picture " + QuotedName(picture) +
                           (PathExists(picture) ? " cannot be read" : " is missing"));
    }
    atlas->offsetX = set.offsetX;
    atlas->offsetY = set.offsetY;
    return atlas;
}

std::shared_ptr<ATextureAtlas> TiledBuilder::TileSet(const std::u16string& setName, int tileWidth,
                                                     int tileHeight) const {
    const bool mapTileSize = tileWidth == -1 || tileHeight == -1;
    if (tileWidth == -1) {
        tileWidth = map_.tileWidth;
    }
    if (tileHeight == -1) {
        tileHeight = map_.tileHeight;
    }
    for (const tiled::TileSet& set : map_.tileSets) {
        if (!setName.empty() && set.name != setName) {
            continue;
        }
        // A set of separate pictures is no atlas; its tiles are refused where used.
        if (!set.picture) {
            return nullptr;
        }
        auto atlas = Atlas(set, mapTileSize, tileWidth, tileHeight);
        atlas->directory = map_.directory;
        return atlas;
    }
    return nullptr;
}

std::shared_ptr<ATileMap> TiledBuilder::TileMap(const tiled::DrawnLayer& drawn,
                                                std::shared_ptr<ATextureAtlas> tileSet,
                                                const std::u16string& name) const {
    const tiled::Layer& layer = *drawn.layer;
    const std::string quotedName = QuotedName(layer.name);
    CellValues cellValues(map_, tileSet.get(), quotedName);
    auto map = std::make_shared<ATileMap>();
    const auto* ownSet = dynamic_cast<const ATileSet*>(tileSet.get());
    const bool cellsOfTheMap = ownSet && ownSet->ownTileSize;
    map->Init(std::move(tileSet), layer.width, layer.height);
    if (cellsOfTheMap) {
        // The grid is the map's; the set's larger tiles overlap their neighbours.
        map->tileWidth = std::clamp(map_.tileWidth, 1, kMaxTile);
        map->tileHeight = std::clamp(map_.tileHeight, 1, kMaxTile);
        map->UpdateSize();
    }
    if (!name.empty()) {
        map->name = name;
    }
    // Opacity, visibility and offset, as Tiled draws them.
    if (drawn.opacity) {
        map->alpha = *drawn.opacity;
    }
    map->visible = drawn.visible;
    Tint(drawn.tint, *map);
    map->position->x += static_cast<float>(RoundedPixel(drawn.offsetX));
    map->position->y += static_cast<float>(RoundedPixel(drawn.offsetY));

    const auto width = static_cast<std::size_t>(layer.width);
    for (std::size_t k = 0; k < layer.cells.size(); ++k) {
        const std::uint32_t gid = layer.cells[k] & tiled::kGlobalIdMask;
        if (gid == 0) {
            continue;
        }
        map->SetFlippedTile(static_cast<int>(k % width), static_cast<int>(k / width),
                            cellValues.Value(gid, *map), Flips(layer.cells[k]));
    }
    CheckRenderOrder(map_.renderOrder, *map, quotedName);
    cellValues.ForEachUsedSet([&](const tiled::TileSet& set, const ATileSet& atlas) {
        AnimateTiles(set, cellValues.Base(), atlas, *map);
    });
    return map;
}
