// The parts of a map model that are no grid of tiles: the pictures of image
// layers, the tiles of object layers, the background colour and the shapes.

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/apolygon.h"
#include "framework/arectangle.h"
#include "framework/tiledattributes.h"
#include "framework/tiledbuilder.h"
#include "framework/tiledfiles.h"
#include "framework/tiledreader.h"
#include "platform/runtimeerror.h"

namespace {

using platform::RuntimeError;

// The tiles of object layers, each cut from the tile set that its id belongs
// to, each set made once for all layers.
class TileObjects {
  public:
    explicit TileObjects(const tiled::Map& map) : map_(map), atlases_(map.tileSets.size()) {}

    // The tiles of a visible object layer, in the order Tiled draws them, in
    // a world where the map's top-left corner is at (left, top).
    std::vector<ATileObjectLayer::Tile> Build(const tiled::DrawnLayer& drawn, int left, int top) {
        const tiled::Layer& layer = *drawn.layer;
        std::vector<const tiled::Object*> objects;
        for (const tiled::Object& object : layer.objects) {
            if (object.gid != 0 && object.visible) {
                objects.push_back(&object);
            }
        }
        // By default the lower objects cover the higher ones.
        if (!layer.indexOrder) {
            std::stable_sort(
                objects.begin(), objects.end(),
                [](const tiled::Object* a, const tiled::Object* b) { return a->y < b->y; });
        }
        const std::string name = QuotedName(layer.name);
        std::vector<ATileObjectLayer::Tile> tiles;
        for (const tiled::Object* object : objects) {
            // The layer's offset moves each object before its corners are rounded.
            tiles.push_back(Tile(*object, name, left, top, drawn.offsetX, drawn.offsetY));
        }
        return tiles;
    }

  private:
    ATileObjectLayer::Tile Tile(const tiled::Object& object, const std::string& layer, int left,
                                int top, float offsetX, float offsetY) {
        const std::uint32_t gid = object.gid & tiled::kGlobalIdMask;
        if ((object.gid & tiled::kFlippedDiagonally) || object.rotation != 0) {
            throw RuntimeError("object layer " + layer +
                               " holds a rotated tile object, which the game does not draw; set "
                               "its rotation to 0");
        }
        const int owner = map_.OwnerOf(gid);
        const std::shared_ptr<ATileSet> atlas = owner < 0 ? nullptr : AtlasOf(owner, gid);
        if (!atlas) {
            throw RuntimeError("object layer " + layer + " has a tile object of tile id " +
                               std::to_string(gid) + ", which belongs to no tile set");
        }
        const tiled::TileSet& set = map_.tileSets[owner];
        if (set.keepsAspect) {
            throw RuntimeError("tile set " + QuotedName(set.name) +
                               " keeps the shape of its tiles in tile objects, which the game "
                               "does not draw; set its fill mode to Stretch");
        }
        const long long id = gid - set.firstGid;
        if (const tiled::Tile* tile = set.TileOf(id); tile && tile->animated) {
            throw RuntimeError("object layer " + layer +
                               " holds an animated tile object, which the game does not "
                               "draw; put animated tiles in a tile layer");
        }
        // Tiled writes the size of a tile object; without one it is the tile's.
        const float width = object.width.value_or(static_cast<float>(atlas->CellWidth()));
        const float height = object.height.value_or(static_cast<float>(atlas->CellHeight()));
        const float x =
            object.x - set.alignX * width + static_cast<float>(atlas->offsetX) + offsetX;
        const float y =
            object.y - set.alignY * height + static_cast<float>(atlas->offsetY) + offsetY;
        ATileObjectLayer::Tile tile;
        tile.atlas = atlas;
        // A tile of separate pictures is its atlas' only frame.
        tile.frame = set.picture ? static_cast<int>(id) : 0;
        tile.flipHorizontal = object.gid & tiled::kFlippedHorizontally;
        tile.flipVertical = object.gid & tiled::kFlippedVertically;
        tile.left = static_cast<float>(left);
        tile.top = static_cast<float>(top);
        Place(x, width, static_cast<float>(atlas->CellWidth()), tile.flipHorizontal, false,
              tile.left, tile.width);
        Place(y, height, static_cast<float>(atlas->CellHeight()), tile.flipVertical, true, tile.top,
              tile.height);
        return tile;
    }

    // Where a tile object's side from `from`, `size` long, lands after
    // `start`, as Tiled's renderer fills pixels. A tile at its own size is
    // moved to whole pixels; a stretched one keeps its place, nudged so that
    // pixel centres on its edges or on its texels' edges fall as there. Both
    // happen in mirrored space when mirrored, where halves go the other way.
    static void Place(float from, float size, float tileSize, bool mirrored, bool vertical,
                      float& start, float& length) {
        float placed = 0;
        if (size != tileSize) {
            constexpr float kNudge = 1.0f / 256;
            placed = from + (mirrored && vertical ? -kNudge : kNudge);
            length = size;
        } else {
            const auto round = [mirrored](float value) {
                return mirrored ? -TiledBuilder::RoundedPixel(-value)
                                : TiledBuilder::RoundedPixel(value);
            };
            placed = static_cast<float>(round(from));
            length = static_cast<float>(round(from + size) - round(from));
        }
        start += placed;
    }

    // The atlas that draws the tile of `gid` in the set at `index`, made once
    // for all layers; null when the set has no such tile.
    std::shared_ptr<ATileSet> AtlasOf(int index, std::uint32_t gid) {
        const tiled::TileSet& set = map_.tileSets[index];
        if (!set.picture) {
            const tiled::Tile* tile = set.TileOf(static_cast<long long>(gid) - set.firstGid);
            if (!tile || !tile->picture) {
                return nullptr;
            }
            auto& atlas = pictures_[tile];
            if (!atlas) {
                atlas = TiledBuilder::TileAtlas(set, *tile, map_.tileWidth, map_.tileHeight);
            }
            return atlas;
        }
        auto& atlas = atlases_[index];
        if (!atlas) {
            atlas = TiledBuilder::Atlas(set, true, map_.tileWidth, map_.tileHeight);
        }
        return atlas->HasGlobalId(gid) ? atlas : nullptr;
    }

    const tiled::Map& map_;
    std::vector<std::shared_ptr<ATileSet>> atlases_;
    // The tiles of sets of separate pictures.
    std::map<const tiled::Tile*, std::shared_ptr<ATileSet>> pictures_;
};

}  // namespace

std::vector<TiledPictureLayer> TiledBuilder::PictureLayers() const {
    // The tile maps are centred on the origin, with whole-pixel halves.
    const long long mapWidth = static_cast<long long>(map_.width) * map_.tileWidth;
    const long long mapHeight = static_cast<long long>(map_.height) * map_.tileHeight;
    // Objects and pictures are placed from the origin of Tiled's world, which
    // an infinite map's grid need not start at.
    const int mapLeft = static_cast<int>(-(mapWidth / 2)) - map_.left * map_.tileWidth;
    const int mapTop = static_cast<int>(-(mapHeight / 2)) - map_.top * map_.tileHeight;
    TileObjects tileObjects(map_);
    std::vector<TiledPictureLayer> layers;
    int tileLayers = 0;
    for (const tiled::DrawnLayer& drawn : drawn_) {
        const tiled::Layer& layer = *drawn.layer;
        tileLayers += layer.kind == tiled::LayerKind::kTiles ? 1 : 0;
        TiledPictureLayer picture;
        picture.name = layer.name;
        picture.left = mapLeft + RoundedPixel(drawn.offsetX);
        picture.top = mapTop + RoundedPixel(drawn.offsetY);
        if (layer.kind == tiled::LayerKind::kImage && layer.picture) {
            picture.picture = layer.picture->path;
            RequireFileOrNothing(picture.picture, "image layer picture");
            RequireReadPicture(picture.picture, "image layer " + QuotedName(layer.name));
        } else if (layer.kind == tiled::LayerKind::kObjects && drawn.visible) {
            auto tiles = tileObjects.Build(drawn, mapLeft, mapTop);
            if (tiles.empty()) {
                continue;  // shapes only: the map's data, never drawn
            }
            picture.tileObjects = std::make_shared<ATileObjectLayer>();
            picture.tileObjects->SetTiles(std::move(tiles));
        } else {
            // Tiled draws nothing for an image layer without a picture.
            continue;
        }
        picture.opacity = drawn.opacity.value_or(1.0f);
        picture.tint = drawn.tint;
        picture.visible = drawn.visible;
        picture.tileLayersBefore = tileLayers;
        layers.push_back(std::move(picture));
    }
    return layers;
}

std::shared_ptr<ABackgroundColor> TiledBuilder::Background() const {
    // Tiled shows no colour for anything but #RRGGBB or #AARRGGBB.
    const std::optional<std::uint32_t> color = TiledColor(map_.backgroundColor);
    if (!color) {
        return nullptr;
    }
    const std::uint32_t value = *color;
    const float width = static_cast<float>(map_.width) * static_cast<float>(map_.tileWidth);
    const float height = static_cast<float>(map_.height) * static_cast<float>(map_.tileHeight);
    // The tile maps are centred on the origin, with whole-pixel halves.
    const auto half = [](float size) { return std::floor(std::max(size, 0.0f) / 2); };
    auto background = std::make_shared<ABackgroundColor>(
        -half(width), -half(height), std::max(width, 0.0f), std::max(height, 0.0f),
        static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
        static_cast<int>(value & 0xFF));
    background->alpha = static_cast<float>(value >> 24) / 255.0f;
    return background;
}

std::vector<std::shared_ptr<AObject2d>> TiledBuilder::Shapes(
    const std::u16string& group, const std::u16string& objectName) const {
    std::vector<std::shared_ptr<AObject2d>> shapes;
    const auto found = std::find_if(drawn_.begin(), drawn_.end(), [&](const auto& drawn) {
        return drawn.layer->kind == tiled::LayerKind::kObjects && drawn.layer->name == group;
    });
    if (found == drawn_.end()) {
        return shapes;
    }
    for (const tiled::Object& object : found->layer->objects) {
        if (!objectName.empty() && object.name != objectName) {
            continue;
        }
        if (!object.polygon) {
            auto rect = std::make_shared<ARectangle>();
            rect->InitFromCorner(object.x, object.y, object.width.value_or(0),
                                 object.height.value_or(0));
            shapes.push_back(rect);
            continue;
        }
        auto shape = std::make_shared<APolygon>();
        shape->Init(object.x, object.y, static_cast<int>(object.polygon->size()));
        for (std::size_t i = 0; i < object.polygon->size(); ++i) {
            const auto [x, y] = (*object.polygon)[i];
            shape->SetPoint(x, y, static_cast<int>(i));
        }
        shape->ComputeAxes();
        shapes.push_back(shape);
    }
    return shapes;
}
