#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/abackgroundcolor.h"
#include "framework/aobject2d.h"
#include "framework/atextureatlas.h"
#include "framework/atilemap.h"
#include "framework/atileobjectlayer.h"
#include "framework/atileset.h"
#include "framework/tiledmap.h"

// A layer of the map drawn as something other than a grid of tiles: an
// image layer's picture, or the tiles an object layer places freely. Its
// top-left corner lies in a world where the map's tile layers are centred
// on the origin; also its opacity and visibility, and how many tile layers
// the map draws before it.
struct TiledPictureLayer {
    std::u16string name;
    std::u16string picture;
    std::shared_ptr<ATileObjectLayer> tileObjects;
    int left = 0;
    int top = 0;
    float opacity = 1;
    bool visible = true;
    int tileLayersBefore = 0;
    // As 0xAARRGGBB, to be drawn with (TiledBuilder::Tint).
    std::uint32_t tint = 0xFFFFFFFFu;
};

// Makes the engine's objects from a map model: tile sets as atlases, tile
// layers as tile maps, the pictures of image and object layers, the
// background colour and the shapes of object layers. What would not come
// out as Tiled draws it raises a platform::RuntimeError of one line.
class TiledBuilder {
  public:
    explicit TiledBuilder(const tiled::Map& map) : map_(map), drawn_(tiled::DrawnLayers(map)) {}

    // The map's layers as drawn, groups left out.
    const std::vector<tiled::DrawnLayer>& Drawn() const { return drawn_; }

    // The first tile set (or the first one called `setName`) as an atlas; a
    // tile size of -1 is taken from the map. Null when no set matches or the
    // set has no single picture.
    std::shared_ptr<ATextureAtlas> TileSet(const std::u16string& setName, int tileWidth,
                                           int tileHeight) const;
    // A tile layer as a tile map over `tileSet` (which holds the ids from its
    // first id on; the ids of other sets add those), named `name` unless empty.
    std::shared_ptr<ATileMap> TileMap(const tiled::DrawnLayer& drawn,
                                      std::shared_ptr<ATextureAtlas> tileSet,
                                      const std::u16string& name) const;
    // The image layers that show a picture and the object layers that hold
    // tiles, in the map's order.
    std::vector<TiledPictureLayer> PictureLayers() const;
    // Null when the map has none.
    std::shared_ptr<ABackgroundColor> Background() const;
    // Rectangles (centred) and polygons of the first object layer called
    // `group`: every object, or those called `objectName` when it is not empty.
    std::vector<std::shared_ptr<AObject2d>> Shapes(const std::u16string& group,
                                                   const std::u16string& objectName) const;

    // The atlas of a tile set of one picture, its tiles `tileWidth` x
    // `tileHeight` unless `mapTileSize` and the set has its own size.
    static std::shared_ptr<ATileSet> Atlas(const tiled::TileSet& set, bool mapTileSize,
                                           int tileWidth, int tileHeight);
    // The atlas of one tile of a set of separate pictures: its picture as
    // one cell, standing on its cell of `cellWidth` x `cellHeight` when of
    // another size.
    static std::shared_ptr<ATileSet> TileAtlas(const tiled::TileSet& set, const tiled::Tile& tile,
                                               int cellWidth, int cellHeight);
    // Whether the set (made as `atlas`, for a set of separate pictures any
    // of its tiles') has a tile of that global id.
    static bool Holds(const tiled::TileSet& set, const ATileSet& atlas, std::uint32_t gid);
    // A drawable of a layer with the layer's tint: its colour, and its
    // alpha over the opacity.
    static void Tint(std::uint32_t tint, ADrawable& drawable);
    // Tiled draws a layer at its offset rounded to the nearest pixel, halves
    // up; so are the corners of its tile objects.
    static int RoundedPixel(float value);

  private:
    // The atlas `make` makes of the set's picture, checked to be drawn.
    template <typename Make>
    static std::shared_ptr<ATileSet> Loaded(const tiled::TileSet& set,
                                            const std::u16string& picture, const Make& make);

    const tiled::Map& map_;
    std::vector<tiled::DrawnLayer> drawn_;
};
