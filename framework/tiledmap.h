#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A Tiled map as its file says it, TMX or JSON alike, before anything is
// built from it: plain values in the file's order, with the file's limits
// and what the game refuses already applied by the reader (tiledreader.h);
// the builder (tiledbuilder.h) makes the engine's objects from it.
namespace tiled {

// Tiled keeps flip flags in the top bits of a global id; the fourth bit is
// only meaningful on hexagonal maps and is dropped with them.
constexpr std::uint32_t kFlippedHorizontally = 0x80000000u;
constexpr std::uint32_t kFlippedVertically = 0x40000000u;
constexpr std::uint32_t kFlippedDiagonally = 0x20000000u;
constexpr std::uint32_t kGlobalIdMask = 0x0FFFFFFFu;

// A picture the file names, found after the directory of the file that names it.
struct Picture {
    std::u16string path;
};

struct Frame {
    long long tileId = 0;
    int duration = 0;
};

// A tile of a set that says more about it than its place in the picture.
struct Tile {
    long long id = 0;
    bool animated = false;
    std::vector<Frame> animation;
    // Its own picture, in a set of separate pictures (an image collection).
    std::optional<Picture> picture;
};

struct TileSet {
    long long firstGid = 1;
    std::u16string name;
    // The path of its own file, made plain ("a/../b" is "b"); empty when the
    // map holds it.
    std::u16string file;
    // Its own tile size as written, 0 when not written.
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    // 0 means every whole cell of the picture.
    int tileCount = 0;
    // None for a set of separate pictures, whose tiles have one each.
    std::optional<Picture> picture;
    bool hasColorKey = false;
    int offsetX = 0;
    int offsetY = 0;
    // Which point of a tile object's rectangle its x, y names, as fractions of its size.
    float alignX = 0;
    float alignY = 1;
    bool keepsAspect = false;
    // By id; the first of the file's for an id given twice.
    std::vector<Tile> tiles;

    // The tile of that id among `tiles`; null when the set says nothing of it.
    const Tile* TileOf(long long id) const;
};

struct Object {
    std::u16string name;
    float x = 0;
    float y = 0;
    std::optional<float> width;
    std::optional<float> height;
    // With flip flags; 0 for an object that is no tile.
    std::uint32_t gid = 0;
    float rotation = 0;
    bool visible = true;
    bool text = false;
    // The first polygon's vertices, relative to x, y; none for a rectangle.
    std::optional<std::vector<std::pair<float, float>>> polygon;
};

enum class LayerKind { kTiles, kObjects, kImage, kGroup };

struct Layer {
    LayerKind kind = LayerKind::kTiles;
    std::u16string name;
    float offsetX = 0;
    float offsetY = 0;
    std::optional<float> opacity;
    bool visible = true;
    // Its tint colour as 0xAARRGGBB: white leaves its pictures as they are.
    std::uint32_t tint = 0xFFFFFFFFu;
    // Tile layers: the grid, row by row, global ids with flip flags.
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> cells;
    // Object layers, in the file's order.
    bool indexOrder = false;
    std::vector<Object> objects;
    // Image layers; none when it shows no picture.
    std::optional<Picture> picture;
    // Groups: the layers inside, in the file's order.
    std::vector<Layer> layers;
};

// A layer as it is drawn, groups left out: its offset is the sum of its own
// and its groups', its opacity and tint the products, and it is visible only
// when its groups are too.
struct DrawnLayer {
    const Layer* layer = nullptr;
    float offsetX = 0;
    float offsetY = 0;
    // None when neither the layer nor a group says.
    std::optional<float> opacity;
    bool visible = true;
    // Its tint and its groups' multiplied, channel by channel.
    std::uint32_t tint = 0xFFFFFFFFu;
};

struct Map;
// Every layer that is no group, in the order drawn (the first at the back).
std::vector<DrawnLayer> DrawnLayers(const Map& map);

struct Map {
    // Where the map's files are found, followed directly by their names.
    std::u16string directory;
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    // The cell at the grid's top-left corner: not 0, 0 only on infinite maps,
    // whose grid is the area their chunks cover.
    int left = 0;
    int top = 0;
    std::u16string renderOrder;
    std::string backgroundColor;
    // In the file's order.
    std::vector<TileSet> tileSets;
    std::vector<Layer> layers;

    // Which tile set would hold a global id (no flip flags): the last one to
    // start at or before it; -1 when none starts so early.
    int OwnerOf(long long gid) const;
    // The index of tileSets ordered by first id.
    std::vector<int> byFirstGid;
};

}  // namespace tiled
