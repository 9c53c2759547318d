#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/abackgroundcolor.h"
#include "framework/aobject2d.h"
#include "framework/atextureatlas.h"
#include "framework/atilemap.h"
#include "framework/atileobjectlayer.h"

// Reading maps saved by the Tiled editor (TMX). Orthogonal maps with one
// tile set per map are read: cell data as CSV or Base64, optionally zlib or
// gzip compressed; the tile set embedded or in a .tsx file beside the map,
// with its first id, margin and spacing; flipped tiles. What cannot be drawn
// right raises platform::RuntimeError with one line saying what it is. Each
// operation takes either the whole text of the map file, which it parses
// again, or a MapDocument parsed once for all of them.

// What a map file may hold at most: the tiled scene reads no more.
constexpr std::size_t kMaxMapBytes = 16 << 20;

// A map file parsed once. A file that is not well-formed XML (its line and
// column given), or that passes what a map may be (its size, its elements or
// their nesting, its tile layers, tile sets or cells), raises a
// platform::RuntimeError naming the limit.
class MapDocument {
  public:
    explicit MapDocument(const std::u16string& text);
    ~MapDocument();
    MapDocument(const MapDocument&) = delete;
    MapDocument& operator=(const MapDocument&) = delete;

    // The reader's view of the parsed file (defined where it is read).
    struct Parts;
    Parts& Contents() const { return *parts_; }

  private:
    std::unique_ptr<Parts> parts_;
};

// The names of the tile layers, in file order ("" for an unnamed layer).
std::vector<std::u16string> GetLayerNames(const MapDocument& map);
std::vector<std::u16string> GetLayerNames(const std::u16string& text);

// A layer of the map drawn as something other than a grid of tiles: an
// image layer's picture (its name as the map gives it, after `directory`),
// or the tiles an object layer places freely. Its top-left corner lies in a
// world where the map's tile layers are centred on the origin; also its
// opacity and visibility, and how many tile layers the file has before it.
struct TiledPictureLayer {
    std::u16string name;
    std::u16string picture;
    std::shared_ptr<ATileObjectLayer> tileObjects;
    int left = 0;
    int top = 0;
    float opacity = 1;
    bool visible = true;
    int tileLayersBefore = 0;
};

// The image layers that show a picture and the object layers that hold
// tiles, in file order.
std::vector<TiledPictureLayer> GetPictureLayers(const MapDocument& map,
                                                const std::u16string& directory);
std::vector<TiledPictureLayer> GetPictureLayers(const std::u16string& text,
                                                const std::u16string& directory);

// The map's background colour over its area, behind its layers; null when
// it has none.
std::shared_ptr<ABackgroundColor> GetBackgroundColor(const MapDocument& map);

// The names of the object groups, in file order.
std::vector<std::u16string> GetObjectGroupNames(const MapDocument& map);
std::vector<std::u16string> GetObjectGroupNames(const std::u16string& text);

// The first tile set (or the first one called `setName`) as an atlas; a tile
// size of -1 is taken from the map. Files named by the map are looked up
// under `directory` followed directly by their name. Null when no tile set
// matches.
std::shared_ptr<ATextureAtlas> LoadTileSet(const MapDocument& map, const std::u16string& setName,
                                           const std::u16string& directory, int tileWidth,
                                           int tileHeight);
std::shared_ptr<ATextureAtlas> LoadTileSet(const std::u16string& text,
                                           const std::u16string& setName,
                                           const std::u16string& directory, int tileWidth,
                                           int tileHeight);

// The first tile layer (or the first one called `layerName`) as a tile map
// over `tileSet`; null when no layer matches. Cells beyond the layer's size
// are dropped and missing ones stay empty.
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
