#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/abackgroundcolor.h"
#include "framework/aobject2d.h"
#include "framework/atextureatlas.h"
#include "framework/atilemap.h"
#include "framework/tiledbuilder.h"
#include "framework/tiledreader.h"

// Reading maps saved by the Tiled editor, TMX or JSON: the file is read into
// a map model (tiledreader.h, which says what is read and what refused) and
// the engine's objects are built from that (tiledbuilder.h). What cannot be
// drawn right raises platform::RuntimeError with one line saying what it is.
// Each operation takes either the whole text of the map file, which it reads
// again, or a MapDocument read once for all of them.

// A map file read once. Files it names are found under `directory`
// followed directly by their names.
class MapDocument {
  public:
    explicit MapDocument(const std::u16string& text, const std::u16string& directory = u"");
    MapDocument(const MapDocument&) = delete;
    MapDocument& operator=(const MapDocument&) = delete;

    const tiled::Map& Model() const { return map_; }
    const TiledBuilder& Builder() const { return builder_; }
    // The tile layers in the order they are drawn.
    const std::vector<const tiled::DrawnLayer*>& TileLayers() const { return tileLayers_; }
    // The first tile layer called `name`; null when none is.
    const tiled::DrawnLayer* TileLayer(const std::u16string& name) const;

  private:
    tiled::Map map_;
    TiledBuilder builder_{map_};
    std::vector<const tiled::DrawnLayer*> tileLayers_;
};

// The names of the tile layers, in file order ("" for an unnamed layer).
std::vector<std::u16string> GetLayerNames(const MapDocument& map);
std::vector<std::u16string> GetLayerNames(const std::u16string& text);

// The image layers that show a picture and the object layers that hold
// tiles, in file order; `directory` as for MapDocument.
std::vector<TiledPictureLayer> GetPictureLayers(const MapDocument& map);
std::vector<TiledPictureLayer> GetPictureLayers(const std::u16string& text,
                                                const std::u16string& directory);

// The map's background colour over its area, behind its layers; null when
// it has none.
std::shared_ptr<ABackgroundColor> GetBackgroundColor(const MapDocument& map);

// The names of the object groups, in file order.
std::vector<std::u16string> GetObjectGroupNames(const MapDocument& map);
std::vector<std::u16string> GetObjectGroupNames(const std::u16string& text);

// The first tile set (or the first one called `setName`) as an atlas; a tile
// size of -1 is taken from the map; `directory` as for MapDocument. Null when
// no tile set matches.
std::shared_ptr<ATextureAtlas> LoadTileSet(const MapDocument& map, const std::u16string& setName,
                                           int tileWidth, int tileHeight);
std::shared_ptr<ATextureAtlas> LoadTileSet(const std::u16string& text,
                                           const std::u16string& setName,
                                           const std::u16string& directory, int tileWidth,
                                           int tileHeight);

// The first tile layer (or the first one called `layerName`) as a tile map
// over `tileSet`; null when no layer matches. Cells beyond the layer's size
// are dropped and missing ones stay empty. The text's files are found where
// `tileSet`'s picture is.
std::shared_ptr<ATileMap> CreateATileMapFromTiled(const MapDocument& map,
                                                  std::shared_ptr<ATextureAtlas> tileSet,
                                                  const std::u16string& layerName);
std::shared_ptr<ATileMap> CreateATileMapFromTiled(const std::u16string& text,
                                                  std::shared_ptr<ATextureAtlas> tileSet,
                                                  const std::u16string& layerName);

// The tile layer at `index` (from 0) among the tile layers in file order, as
// a tile map over `tileSet`; null when there are not so many. Layers of the
// same name are told apart this way.
std::shared_ptr<ATileMap> CreateATileMapFromTiledLayer(const MapDocument& map,
                                                       std::shared_ptr<ATextureAtlas> tileSet,
                                                       int index);
std::shared_ptr<ATileMap> CreateATileMapFromTiledLayer(const std::u16string& text,
                                                       std::shared_ptr<ATextureAtlas> tileSet,
                                                       int index);

// Rectangles (ARectangle, centred) and polygons (APolygon) of the first
// object group called `groupName`, in file order; every object when
// `objectName` is empty, otherwise only those of that name.
std::vector<std::shared_ptr<AObject2d>> GetObjects(const MapDocument& map,
                                                   const std::u16string& groupName,
                                                   const std::u16string& objectName);
std::vector<std::shared_ptr<AObject2d>> GetObjects(const std::u16string& text,
                                                   const std::u16string& groupName,
                                                   const std::u16string& objectName);

// Standard Base64; characters outside the alphabet are skipped.
std::vector<std::uint8_t> DecodeBase64(std::u16string_view text);
