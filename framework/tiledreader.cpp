/*
 * Reads a Tiled map's element tree into the plain tiled::Map model, and defines the model's
 * lookups and the flattening of groups into drawn layers. ReadTiledMap parses the text, finds the
 * chunk area an infinite map covers, runs the map's checks, then hands the root to a Reader. The
 * Reader reads every tile set first, embedded or from its own file, and then the layers, recursing
 * into groups, and last sorts the index by first id. Each tile set or template file is parsed once
 * and kept, and templates map their tile ids through the tile sets already read.
 */
#include "framework/tiledreader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/tiledattributes.h"
#include "framework/tiledcells.h"
#include "framework/tiledchecks.h"
#include "framework/tiledfiles.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"
#include "platform/xml.h"

namespace {

using platform::RuntimeError;

// A path with "." and "dir/.." left out, so that two ways to name a file compare equal.
std::u16string PlainPath(const std::u16string& path) {
    // lexically_normal works on the text alone, never the file system: "maps/../sets/a.tsx"
    // becomes "sets/a.tsx". The path goes through UTF-8 and back.
    return platform::Utf8ToUtf16(
        std::filesystem::path(platform::Utf16ToUtf8(path)).lexically_normal().generic_string());
}
using platform::XmlDocument;
using platform::XmlElement;

// A file the map names, found in the folder of what names it; an absolute
// path is the file itself.
std::u16string Beside(const std::u16string& directory, const std::u16string& name) {
    // The two are joined with nothing between, so `directory` must be empty or end in a separator.
    // Only a leading '/' counts as absolute.
    return name.starts_with(u'/') ? name : directory + name;
}

// Which point of a tile object's rectangle its x, y names: the tile set
// says, bottom-left on orthogonal maps otherwise.
void ReadAlignment(std::string_view alignment, tiled::TileSet& set) {
    static const struct {
        std::string_view name;
        float x;
        float y;
    } kAlignments[] = {{"topleft", 0, 0},    {"top", 0.5f, 0},       {"topright", 1, 0},
                       {"left", 0, 0.5f},    {"center", 0.5f, 0.5f}, {"right", 1, 0.5f},
                       {"bottomleft", 0, 1}, {"bottom", 0.5f, 1},    {"bottomright", 1, 1}};
    // A name not in the table, the empty one included, leaves the set's defaults of 0, 1, which is
    // bottom-left.
    for (const auto& known : kAlignments) {
        if (alignment == known.name) {
            set.alignX = known.x;
            set.alignY = known.y;
        }
    }
}

// Turns one map's root into a tiled::Map, keeping the map's directory, its chunk area and a cache
// of the other files it names.
class Reader {
  public:
    Reader(const std::u16string& directory, const ChunkArea& area)
        : directory_(directory), area_(area) {}

    tiled::Map Read(const XmlElement& root) {
        const TiledAttributes attributes(&root);
        tiled::Map map;
        map.directory = directory_;
        map.width = attributes.Int("width");
        map.height = attributes.Int("height");
        map.tileWidth = attributes.Int("tilewidth");
        map.tileHeight = attributes.Int("tileheight");
        // An infinite map's grid is the area its chunks cover, not its written width and height.
        // The clamp to kMaxSide + 1 keeps an oversized area above the limit, so TileLayer still
        // refuses it.
        if (area_.any) {
            // Clamped only to stay inside an int: such a map is refused with its layers.
            map.width = static_cast<int>(std::min<long long>(area_.Width(), kMaxSide + 1));
            map.height = static_cast<int>(std::min<long long>(area_.Height(), kMaxSide + 1));
            map.left = static_cast<int>(area_.left);
            map.top = static_cast<int>(area_.top);
        }
        map.renderOrder = attributes.Text("renderorder");
        map.backgroundColor = attributes.Raw("backgroundcolor");
        // Tile sets come before layers because FromTemplate matches a template's tile set against
        // them.
        for (const XmlElement* tileset : root.Children("tileset")) {
            map.tileSets.push_back(TileSet(*tileset));
        }
        // Set before Layers runs, which is the only place it is read.
        tileSets_ = &map.tileSets;
        map.layers = Layers(root, true);
        map.byFirstGid.resize(map.tileSets.size());
        for (std::size_t i = 0; i < map.tileSets.size(); ++i) {
            map.byFirstGid[i] = static_cast<int>(i);
        }
        // Stable, so sets with the same first id keep the file's order and OwnerOf picks the later
        // one: first ids 1 and 1 give order [0, 1], and gid 1 belongs to set 1.
        std::stable_sort(map.byFirstGid.begin(), map.byFirstGid.end(), [&map](int a, int b) {
            return map.tileSets[a].firstGid < map.tileSets[b].firstGid;
        });
        return map;
    }

  private:
    // A file the map names (`what`: a tile set file, a template file), read
    // once however often the map names it.
    const XmlElement& File(const std::u16string& path, const std::string& what) {
        // Keyed by the path as joined, not made plain. The entry exists before the read, so if
        // reading throws, it stays empty and a later call tries again.
        auto& file = files_[path];
        if (!file) {
            RequireFileOrNothing(path, what.c_str());
            std::string reason;
            const auto bytes = platform::ReadFile(platform::AssetPath(platform::Utf16ToUtf8(path)),
                                                  reason, kMaxMapBytes);
            // An empty file is refused with "empty" as its reason; kMaxMapBytes bounds the read.
            if (!bytes || bytes->empty()) {
                throw RuntimeError(what + " " + QuotedName(path) + " cannot be read (" +
                                   (bytes ? "empty" : reason) + ")");
            }
            file = std::make_unique<XmlDocument>(
                ParseTiledText(platform::DecodeText(*bytes), what + " " + QuotedName(path)));
        }
        return file->Root();
    }

    // A tile set as the map names it: embedded, or read from its own file,
    // whose pictures are then found beside that file.
    tiled::TileSet TileSet(const XmlElement& tileset) {
        const TiledAttributes named(&tileset);
        const std::u16string source = named.Text("source");
        // With a source, name, size and tiles come from the other file's root, while firstgid
        // still comes from the map's own tileset element (`named`).
        const XmlElement& element =
            source.empty() ? tileset : File(Beside(directory_, source), "tile set file");
        const std::u16string pictures =
            source.empty() ? directory_ : DirectoryOf(Beside(directory_, source));
        const TiledAttributes attributes(&element);
        tiled::TileSet set;
        set.name = attributes.Text("name");
        set.file = source.empty() ? u"" : PlainPath(Beside(directory_, source));
        // Without firstgid the set starts at 1; anything below 1 is refused.
        set.firstGid = named.Has("firstgid") ? named.Integer("firstgid") : 1;
        if (set.firstGid < 1) {
            throw RuntimeError("tile set " + QuotedName(set.name) + " has first id " +
                               std::to_string(set.firstGid) + "; ids start at 1");
        }
        set.tileWidth = attributes.Int("tilewidth");
        set.tileHeight = attributes.Int("tileheight");
        // Negative spacing, margin and tile count are read as 0.
        set.spacing = std::max(attributes.Int("spacing"), 0);
        set.margin = std::max(attributes.Int("margin"), 0);
        set.tileCount = std::max(attributes.Int("tilecount"), 0);
        if (const XmlElement* image = element.Child("image")) {
            set.picture = tiled::Picture{Beside(pictures, TiledAttributes(image).Text("source"))};
            set.hasColorKey = image->HasAttribute("trans");
        }
        const TiledAttributes offset(element.Child("tileoffset"));
        // Offsets are clamped to plus or minus kMaxTile.
        set.offsetX = std::clamp(offset.Int("x"), -kMaxTile, kMaxTile);
        set.offsetY = std::clamp(offset.Int("y"), -kMaxTile, kMaxTile);
        ReadAlignment(attributes.Raw("objectalignment"), set);
        set.keepsAspect = attributes.Raw("fillmode") == "preserve-aspect-fit";
        for (const XmlElement* tile : element.Children("tile")) {
            const XmlElement* animation = tile->Child("animation");
            const XmlElement* image = tile->Child("image");
            // A tile with neither an animation nor a picture adds nothing the model keeps, so it
            // is skipped.
            if (!animation && !image) {
                continue;
            }
            tiled::Tile described{
                TiledAttributes(tile).Integer("id"), animation != nullptr, {}, {}};
            for (const XmlElement* frame :
                 animation ? animation->Children("frame") : std::vector<const XmlElement*>()) {
                const TiledAttributes step(frame);
                described.animation.push_back(
                    {step.Integer("tileid"), std::max(step.Int("duration"), 0)});
            }
            const std::u16string source = TiledAttributes(image).Text("source");
            // A tile's own picture is kept only in an image collection. In a set with one picture,
            // a tile's image is ignored.
            if (!set.picture && !source.empty()) {
                described.picture = tiled::Picture{Beside(pictures, source)};
            }
            set.tiles.push_back(std::move(described));
        }
        // By id, so that each of many tile objects finds its tile at once.
        std::stable_sort(set.tiles.begin(), set.tiles.end(),
                         [](const tiled::Tile& a, const tiled::Tile& b) { return a.id < b.id; });
        return set;
    }

    // The layers inside the map or a group (`visible` when it is), in the file's order.
    std::vector<tiled::Layer> Layers(const XmlElement& parent, bool visible) {
        std::vector<tiled::Layer> layers;
        // Elements other than the four layer kinds are skipped. A group's children learn whether
        // every group above them is visible, which decides ObjectLayer's text check.
        for (const XmlElement* node : parent.Children()) {
            const std::string_view element = node->Name();
            if (element == "layer") {
                layers.push_back(TileLayer(*node));
            } else if (element == "objectgroup") {
                layers.push_back(ObjectLayer(*node, visible));
            } else if (element == "imagelayer") {
                layers.push_back(ImageLayer(*node));
            } else if (element == "group") {
                layers.push_back(LayerOf(*node, tiled::LayerKind::kGroup));
                layers.back().layers = Layers(*node, visible && layers.back().visible);
            }
        }
        return layers;
    }

    // Name, offset, opacity and visibility, shared by every kind of layer.
    static tiled::Layer LayerOf(const XmlElement& node, tiled::LayerKind kind) {
        const TiledAttributes attributes(&node);
        tiled::Layer layer;
        layer.kind = kind;
        layer.name = attributes.Text("name");
        layer.offsetX = attributes.Float("offsetx");
        layer.offsetY = attributes.Float("offsety");
        if (attributes.Has("opacity")) {
            // Opacity is clamped to [0, 1]. When it is not written it stays unset, so AddDrawn can
            // tell "not said" from 1.
            layer.opacity = std::clamp(attributes.Float("opacity"), 0.0f, 1.0f);
        }
        layer.visible = !Hidden(&node);
        // A tint that TiledColor does not accept leaves the layer white, which changes nothing.
        layer.tint = TiledColor(attributes.Raw("tintcolor")).value_or(0xFFFFFFFFu);
        return layer;
    }

    tiled::Layer TileLayer(const XmlElement& node) const {
        tiled::Layer layer = LayerOf(node, tiled::LayerKind::kTiles);
        const std::string name = QuotedName(layer.name);
        const TiledAttributes attributes(&node);
        // On an infinite map every tile layer takes the map's chunk area, whatever it writes
        // itself.
        const long long width =
            area_.any ? area_.Width() : std::max<long long>(attributes.Int("width"), 0);
        const long long height =
            area_.any ? area_.Height() : std::max<long long>(attributes.Int("height"), 0);
        // The product is taken in long long, so two sides at the limit cannot overflow before
        // being compared.
        if (width * height > kMaxCells || width > kMaxSide || height > kMaxSide) {
            throw RuntimeError("layer " + name + " of " + std::to_string(width) + " x " +
                               std::to_string(height) + " cells is too large (at most " +
                               std::to_string(kMaxCells) + " cells, " + std::to_string(kMaxSide) +
                               " a side)");
        }
        layer.width = static_cast<int>(width);
        layer.height = static_cast<int>(height);
        const XmlElement* data = node.Child("data");
        if (!data) {
            return layer;  // a layer without cell data is empty
        }
        if (!area_.any) {
            // The data element is passed for both arguments here; for chunks below, the first
            // stays the data element and the second is the chunk.
            layer.cells = ReadCells(*data, *data, static_cast<std::size_t>(width * height), name);
            return layer;
        }
        // Each chunk in its place of the map's grid.
        layer.cells.assign(static_cast<std::size_t>(width * height), 0);
        for (const XmlElement* chunk : data->Children("chunk")) {
            const TiledAttributes place(chunk);
            const long long left = place.Int("x") - area_.left;
            const long long top = place.Int("y") - area_.top;
            const long long columns = std::max(place.Int("width"), 0);
            const auto values = ReadCells(
                *data, *chunk, static_cast<std::size_t>(columns * std::max(place.Int("height"), 0)),
                name);
            for (std::size_t k = 0; k < values.size(); ++k) {
                const long long col = left + static_cast<long long>(k) % columns;
                const long long row = top + static_cast<long long>(k) / columns;
                layer.cells[static_cast<std::size_t>(col + row * width)] = values[k];
            }
        }
        return layer;
    }

    tiled::Layer ObjectLayer(const XmlElement& node, bool groupVisible) {
        tiled::Layer layer = LayerOf(node, tiled::LayerKind::kObjects);
        // Any draworder other than "index" leaves the builder to sort the objects by y.
        layer.indexOrder = node.Attribute("draworder") == "index";
        const std::string name = QuotedName(layer.name);
        for (const XmlElement* element : node.Children("object")) {
            const std::u16string source = TiledAttributes(element).Text("template");
            // A template gives the starting values, and the element's own attributes then override
            // them.
            tiled::Object object = source.empty() ? tiled::Object() : FromTemplate(source, name);
            ReadObject(*element, object);
            // Text is refused only where the layer and every group above it are visible. The
            // object's own visibility is not considered.
            if (object.text && groupVisible && layer.visible) {
                throw RuntimeError("object layer " + name +
                                   " holds text objects, which the game does not draw; hide "
                                   "the layer or remove them");
            }
            layer.objects.push_back(std::move(object));
        }
        return layer;
    }

    // The attributes and shape an object element gives, over those `object` has.
    static void ReadObject(const XmlElement& element, tiled::Object& object) {
        const TiledAttributes attributes(&element);
        if (attributes.Has("name")) {
            object.name = attributes.Text("name");
        }
        // Each default is the value so far, so an attribute the element leaves out keeps the
        // template's value.
        object.x = attributes.Float("x", object.x);
        object.y = attributes.Float("y", object.y);
        if (attributes.Has("width")) {
            object.width = attributes.Float("width");
        }
        if (attributes.Has("height")) {
            object.height = attributes.Float("height");
        }
        if (attributes.Has("gid")) {
            // Kept with its flip flags in the top bits.
            object.gid = static_cast<std::uint32_t>(attributes.Integer("gid"));
        }
        object.rotation = attributes.Float("rotation", object.rotation);
        // An object hidden in its template stays hidden unless the element writes "visible"
        // itself. For example, a hidden template with visible="1" on the element gives true, while
        // a hidden template and no attribute gives false.
        object.visible = !Hidden(&element) && (attributes.Has("visible") || object.visible);
        if (const XmlElement* polygon = element.Child("polygon")) {
            // An element's polygon replaces a template's; without one, the template's stays.
            object.polygon = Points(polygon->Attribute("points"));
        }
        // Once a template marks an object as text, the element cannot clear it.
        object.text = object.text || element.Child("text") != nullptr;
    }

    // The object of a template file (.tx or .tj, found after the map's
    // directory), its tile's id made one of the map's.
    tiled::Object FromTemplate(const std::u16string& source, const std::string& layer) {
        const std::u16string path = Beside(directory_, source);
        const XmlElement& root = File(path, "template file");
        tiled::Object object;
        if (const XmlElement* element = root.Child("object")) {
            ReadObject(*element, object);
        }
        if (object.gid == 0) {
            return object;
        }
        // The template's tile set is named relative to the template's own directory, then made
        // plain so that it compares with TileSet::file, which TileSet() made plain the same way.
        const TiledAttributes tileset(root.Child("tileset"));
        const std::u16string file = PlainPath(DirectoryOf(path) + tileset.Text("source"));
        // For example, a template with firstgid 1 and gid 5 gives id 4. If the map's copy of that
        // set starts at 33, the gid becomes 37, with the flip flags kept.
        const long long id = (object.gid & tiled::kGlobalIdMask) - tileset.Int("firstgid", 1);
        for (const tiled::TileSet& set : *tileSets_) {
            // Only sets read from their own file can match, since embedded ones have an empty
            // file. A negative id matches none and reaches the error.
            if (id >= 0 && !set.file.empty() && set.file == file) {
                object.gid = (object.gid & ~tiled::kGlobalIdMask) |
                             (static_cast<std::uint32_t>(set.firstGid + id) & tiled::kGlobalIdMask);
                return object;
            }
        }
        throw RuntimeError("object layer " + layer + ": the template " + QuotedName(source) +
                           " shows a tile of " + QuotedName(tileset.Text("source")) +
                           ", a tile set the map does not name");
    }

    // A polygon's "points": pieces split at every " ", each "x,y".
    static std::vector<std::pair<float, float>> Points(std::string_view points) {
        std::vector<std::pair<float, float>> vertices;
        for (std::size_t start = 0;;) {
            // When no space is found, find's npos becomes the end. So "0,0 16,0 16,8" gives three
            // vertices, while an empty string or a doubled space still gives a vertex from empty
            // pieces.
            const std::size_t space = std::min(points.find(' ', start), points.size());
            const std::string_view piece = points.substr(start, space - start);
            const std::size_t comma = std::min(piece.find(','), piece.size());
            vertices.emplace_back(
                TiledFloat(piece.substr(0, comma)),
                TiledFloat(comma < piece.size() ? piece.substr(comma + 1) : std::string_view()));
            if (space == points.size()) {
                break;
            }
            start = space + 1;
        }
        return vertices;
    }

    tiled::Layer ImageLayer(const XmlElement& node) const {
        tiled::Layer layer = LayerOf(node, tiled::LayerKind::kImage);
        // An image layer without an image, or with an empty source, is left without a picture, and
        // the builder draws nothing for it.
        const std::u16string source = TiledAttributes(node.Child("image")).Text("source");
        if (!source.empty()) {
            layer.picture = tiled::Picture{Beside(directory_, source)};
        }
        return layer;
    }

    std::u16string directory_;
    ChunkArea area_;
    // Parsed tile set and template files, by joined path.
    std::map<std::u16string, std::unique_ptr<XmlDocument>> files_;
    // The map's, once read.
    const std::vector<tiled::TileSet>* tileSets_ = nullptr;
};

}  // namespace

// Wraps the printable form of the text in double quotes, for error messages.
std::string QuotedName(const std::u16string& text) {
    return "\"" + platform::Printable(text) + "\"";
}

// Relies on `tiles` being sorted by id, which TileSet() does.
const tiled::Tile* tiled::TileSet::TileOf(long long id) const {
    const auto found =
        std::lower_bound(tiles.begin(), tiles.end(), id,
                         [](const Tile& tile, long long key) { return tile.id < key; });
    return found == tiles.end() || found->id != id ? nullptr : &*found;
}

// upper_bound finds the first set, by first id, that starts after gid; the one before it owns gid.
// With first ids 1 and 65, gid 64 belongs to the first set, gid 65 to the second, and gid 0 to
// none (-1).
int tiled::Map::OwnerOf(long long gid) const {
    const auto it =
        std::upper_bound(byFirstGid.begin(), byFirstGid.end(), gid,
                         [this](long long id, int set) { return id < tileSets[set].firstGid; });
    return it == byFirstGid.begin() ? -1 : *std::prev(it);
}

namespace {

// Combines each layer with the values of its enclosing groups. Groups are recursed into but never
// added. Opacity stays unset until some layer or group gives one.
void AddDrawn(const std::vector<tiled::Layer>& layers, const tiled::DrawnLayer& group,
              std::vector<tiled::DrawnLayer>& drawn) {
    for (const tiled::Layer& layer : layers) {
        tiled::DrawnLayer placed{&layer, group.offsetX + layer.offsetX,
                                 group.offsetY + layer.offsetY, group.opacity,
                                 group.visible && layer.visible};
        if (layer.opacity) {
            placed.opacity = group.opacity.value_or(1.0f) * *layer.opacity;
        }
        placed.tint = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // Each channel of the tint is multiplied and rounded to the nearest value: 0x80 times
            // 0x80 gives (16384 + 127) / 255 = 64, so two tints of 0xFF808080 give 0xFF404040, and
            // 0xFF times 0xFF stays 0xFF.
            const std::uint32_t product =
                ((group.tint >> shift & 0xFF) * (layer.tint >> shift & 0xFF) + 127) / 255;
            placed.tint |= product << shift;
        }
        if (layer.kind == tiled::LayerKind::kGroup) {
            AddDrawn(layer.layers, placed, drawn);
        } else {
            drawn.push_back(placed);
        }
    }
}

}  // namespace

std::vector<tiled::DrawnLayer> tiled::DrawnLayers(const Map& map) {
    std::vector<DrawnLayer> drawn;
    // The starting group has no offset, no opacity, is visible, and has a white tint.
    AddDrawn(map.layers, DrawnLayer{}, drawn);
    return drawn;
}

tiled::Map ReadTiledMap(const std::u16string& text, const std::u16string& directory) {
    const XmlDocument document = ParseTiledText(text, "the map");
    const XmlElement& root = document.Root();
    // The chunk area is found before the checks, which take it, and before the Reader, which sizes
    // infinite maps by it.
    const ChunkArea area = ChunksOf(root);
    CheckTiledMap(root, area);
    return Reader(directory, area).Read(root);
}
