/*
 * Answers questions about a map document: its layer names, picture layers, background colour, tile
 * sets, tile maps and object shapes. MapDocument parses the text once and indexes the tile layers.
 * Each query has two forms. One takes a MapDocument. The other takes the raw text, builds a
 * temporary MapDocument and delegates to the first, so repeated queries on one map cost less
 * through a single MapDocument.
 */
#include "framework/mapfilereader.h"

#include "framework/atileset.h"
#include "framework/tiledcells.h"

MapDocument::MapDocument(const std::u16string& text, const std::u16string& directory)
    : map_(ReadTiledMap(text, directory)) {
    // tileLayers_ keeps the addresses of the elements that Drawn() returns, in that order, so that
    // storage must stay in place for as long as the document lives.
    for (const tiled::DrawnLayer& drawn : builder_.Drawn()) {
        if (drawn.layer->kind == tiled::LayerKind::kTiles) {
            tileLayers_.push_back(&drawn);
        }
    }
}

const tiled::DrawnLayer* MapDocument::TileLayer(const std::u16string& name) const {
    // A linear search: among duplicate names the first tile layer wins, and an unknown name gives
    // null.
    for (const tiled::DrawnLayer* layer : tileLayers_) {
        if (layer->layer->name == name) {
            return layer;
        }
    }
    return nullptr;
}

namespace {

std::vector<std::u16string> NamesOf(const MapDocument& map, tiled::LayerKind kind) {
    std::vector<std::u16string> names;
    // Names come in the order Drawn() gives, duplicates included.
    for (const tiled::DrawnLayer& drawn : map.Builder().Drawn()) {
        if (drawn.layer->kind == kind) {
            names.push_back(drawn.layer->name);
        }
    }
    return names;
}

// Where the files of a map read on its own are, as its tile set was loaded.
std::u16string DirectoryOf(const ATextureAtlas* tileSet) {
    // A null atlas, or one of another kind, gives an empty directory.
    const auto* set = dynamic_cast<const ATileSet*>(tileSet);
    return set ? set->directory : std::u16string();
}

}  // namespace

std::vector<std::u16string> GetLayerNames(const MapDocument& map) {
    return NamesOf(map, tiled::LayerKind::kTiles);
}

std::vector<std::u16string> GetLayerNames(const std::u16string& text) {
    // Parses the whole text again on each call.
    return GetLayerNames(MapDocument(text));
}

std::vector<TiledPictureLayer> GetPictureLayers(const MapDocument& map) {
    return map.Builder().PictureLayers();
}

std::vector<TiledPictureLayer> GetPictureLayers(const std::u16string& text,
                                                const std::u16string& directory) {
    return GetPictureLayers(MapDocument(text, directory));
}

std::shared_ptr<ABackgroundColor> GetBackgroundColor(const MapDocument& map) {
    return map.Builder().Background();
}

std::vector<std::u16string> GetObjectGroupNames(const MapDocument& map) {
    return NamesOf(map, tiled::LayerKind::kObjects);
}

std::vector<std::u16string> GetObjectGroupNames(const std::u16string& text) {
    return GetObjectGroupNames(MapDocument(text));
}

std::shared_ptr<ATextureAtlas> LoadTileSet(const MapDocument& map, const std::u16string& setName,
                                           int tileWidth, int tileHeight) {
    return map.Builder().TileSet(setName, tileWidth, tileHeight);
}

std::shared_ptr<ATextureAtlas> LoadTileSet(const std::u16string& text,
                                           const std::u16string& setName,
                                           const std::u16string& directory, int tileWidth,
                                           int tileHeight) {
    return LoadTileSet(MapDocument(text, directory), setName, tileWidth, tileHeight);
}

std::shared_ptr<ATileMap> CreateATileMapFromTiled(const MapDocument& map,
                                                  std::shared_ptr<ATextureAtlas> tileSet,
                                                  const std::u16string& layerName) {
    const auto& layers = map.TileLayers();
    // A name picks that tile layer, or none if it is absent. An empty name picks the first tile
    // layer, or none if the map has no tile layers.
    const tiled::DrawnLayer* layer = !layerName.empty() ? map.TileLayer(layerName)
                                     : layers.empty()   ? nullptr
                                                        : layers.front();
    // The requested name is passed on as given, so it is empty when the first layer was picked by
    // default.
    return layer ? map.Builder().TileMap(*layer, std::move(tileSet), layerName) : nullptr;
}

std::shared_ptr<ATileMap> CreateATileMapFromTiled(const std::u16string& text,
                                                  std::shared_ptr<ATextureAtlas> tileSet,
                                                  const std::u16string& layerName) {
    // The map's files are looked up in the directory the tile set was loaded from.
    const MapDocument map(text, DirectoryOf(tileSet.get()));
    return CreateATileMapFromTiled(map, std::move(tileSet), layerName);
}

std::shared_ptr<ATileMap> CreateATileMapFromTiledLayer(const MapDocument& map,
                                                       std::shared_ptr<ATextureAtlas> tileSet,
                                                       int index) {
    const auto& layers = map.TileLayers();
    // The index counts tile layers only, in the order Drawn() gives; a negative or too large index
    // gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= layers.size()) {
        return nullptr;
    }
    const tiled::DrawnLayer& layer = *layers[static_cast<std::size_t>(index)];
    // Unlike the name-based form, this passes on the layer's own name.
    return map.Builder().TileMap(layer, std::move(tileSet), layer.layer->name);
}

std::shared_ptr<ATileMap> CreateATileMapFromTiledLayer(const std::u16string& text,
                                                       std::shared_ptr<ATextureAtlas> tileSet,
                                                       int index) {
    const MapDocument map(text, DirectoryOf(tileSet.get()));
    return CreateATileMapFromTiledLayer(map, std::move(tileSet), index);
}

std::vector<std::shared_ptr<AObject2d>> GetObjects(const MapDocument& map,
                                                   const std::u16string& groupName,
                                                   const std::u16string& objectName) {
    return map.Builder().Shapes(groupName, objectName);
}

std::vector<std::shared_ptr<AObject2d>> GetObjects(const std::u16string& text,
                                                   const std::u16string& groupName,
                                                   const std::u16string& objectName) {
    // The object lookup, like the layer-name lookups, builds its document from the text alone.
    return GetObjects(MapDocument(text), groupName, objectName);
}

std::vector<std::uint8_t> DecodeBase64(std::u16string_view text) {
    // Exposes Base64Bytes under this name for callers of the reader.
    return Base64Bytes(text);
}
