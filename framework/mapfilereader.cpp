#include "framework/mapfilereader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "framework/apolygon.h"
#include "framework/arectangle.h"
#include "framework/atileset.h"
#include "framework/tiledjson.h"
#include "platform/files.h"
#include "platform/inflate.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"
#include "platform/xml.h"

namespace {

using platform::RuntimeError;
using platform::XmlDocument;
using platform::XmlElement;

// A layer may not hold more cells than this, so that a size attribute alone
// can never make the map take much memory.
constexpr long long kMaxCells = 1LL << 22;
// Nor a side longer than this, even with no cells at all: pixel sizes stay
// far inside an int.
constexpr int kMaxSide = 1 << 16;
constexpr int kMaxTile = 1 << 12;
// What a map may be beyond that, so that its memory and its loading time stay
// bounded whatever the file: its size, its elements (each costs the parser far
// more than its few bytes), their nesting, its tile layers (one is built per
// drawn frame), its tile sets, its cells in all layers and its tile objects.
constexpr std::size_t kMaxElements = 1 << 18;
constexpr int kMaxNesting = 32;
constexpr std::size_t kMaxLayers = 256;
constexpr std::size_t kMaxTileSets = 256;
constexpr long long kMaxMapCells = 1LL << 24;
constexpr std::size_t kMaxTileObjects = 1 << 16;

// Tiled keeps flip flags in the top bits of a global id; the fourth bit is
// only meaningful on hexagonal maps and is dropped with them.
constexpr std::uint32_t kFlippedHorizontally = 0x80000000u;
constexpr std::uint32_t kFlippedVertically = 0x40000000u;
constexpr std::uint32_t kFlippedDiagonally = 0x20000000u;
constexpr std::uint32_t kGlobalIdMask = 0x0FFFFFFFu;

// A name from the file inside an error, kept on the error's one line.
std::string Quoted(const std::u16string& text) {
    return "\"" + platform::Printable(text) + "\"";
}

struct Document {
    XmlDocument doc;
    const XmlElement* root;
};

std::string Plural(std::size_t count, const char* what) {
    return std::to_string(count) + " " + what;
}

// Whether some element inside `element`, which is at `depth`, is nested
// deeper than a map may be.
bool NestsTooDeep(const XmlElement& element, int depth) {
    const auto children = element.Children();
    return !children.empty() &&
           (depth + 1 > kMaxNesting ||
            std::any_of(children.begin(), children.end(), [depth](const XmlElement* child) {
                return NestsTooDeep(*child, depth + 1);
            }));
}

// The text as a document, or an error naming `what` and the limit it passes.
std::unique_ptr<Document> Parse(const std::u16string& text, const std::string& what) {
    const std::string utf8 = platform::Utf16ToUtf8(text);
    if (utf8.size() > kMaxMapBytes) {
        throw RuntimeError(what + " is larger than " + Plural(kMaxMapBytes, "bytes"));
    }
    // Tiled's other format, read as the same elements.
    const auto first = text.find_first_not_of(u" \t\r\n\uFEFF");
    std::optional<XmlDocument> parsed;
    if (first != std::u16string::npos && (text[first] == u'{' || text[first] == u'[')) {
        parsed = TiledJsonAsTmx(utf8, what, kMaxNesting, kMaxElements);
    } else {
        // Every element starts with "<", so this counts them (and a few more) cheaply.
        if (static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '<')) > kMaxElements) {
            throw RuntimeError(what + " has more than " + Plural(kMaxElements, "elements"));
        }
        std::string reason;
        parsed = XmlDocument::Parse(utf8, reason);
        if (!parsed) {
            throw RuntimeError(what + " is not well-formed XML: " + reason);
        }
    }
    if (NestsTooDeep(parsed->Root(), 0)) {
        throw RuntimeError(what + " nests elements more than " + std::to_string(kMaxNesting) +
                           " deep");
    }
    auto document = std::make_unique<Document>(Document{std::move(*parsed), nullptr});
    document->root = &document->doc.Root();
    return document;
}

// An attribute of an element that may be missing; empty for either.
std::u16string Attribute(const XmlElement* node, std::string_view name) {
    return node ? platform::Utf8ToUtf16(node->Attribute(name)) : std::u16string();
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Only the low byte of each character counts in a number.
std::string LowBytes(std::u16string_view text) {
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(),
                   [](char16_t c) { return static_cast<char>(c & 0xFF); });
    return bytes;
}

// Where a number's digits start: after leading white space and a sign.
std::size_t SkipSpaceAndSign(const std::string& bytes, bool& negative) {
    std::size_t i = 0;
    while (i < bytes.size() && IsSpace(bytes[i])) {
        ++i;
    }
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        negative = bytes[i] == '-';
        ++i;
    }
    return i;
}

long long ReadInteger(std::u16string_view text) {
    return platform::LeadingInteger(LowBytes(text));
}

int ReadInt(std::u16string_view text) {
    return platform::LeadingInt(LowBytes(text));
}

// The leading decimal number (fraction and exponent optional); 0 without one.
float ReadFloat(std::u16string_view text) {
    const std::string bytes = LowBytes(text);
    bool negative = false;
    const std::size_t start = SkipSpaceAndSign(bytes, negative);
    const std::string_view rest = std::string_view(bytes).substr(start);
    // Out of a float's range reads 0, as no number does.
    const float value =
        platform::DecimalFloat(rest.substr(0, platform::DecimalLength(rest))).value_or(0);
    return negative ? -value : value;
}

// Tiled draws a layer at its offset rounded to the nearest pixel, halves up;
// so are the corners of its tile objects.
int RoundedPixel(float value) {
    constexpr float kFar = static_cast<float>(kMaxSide) * kMaxTile;
    return static_cast<int>(std::clamp(std::floor(value + 0.5f), -kFar, kFar));
}

// Everything up to and including the last "/", or nothing.
std::u16string DirectoryOf(const std::u16string& path) {
    const auto slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::vector<std::u16string> NamesOf(const XmlElement* root, const char* element) {
    std::vector<std::u16string> names;
    for (const XmlElement* node : root->Children(element)) {
        names.push_back(Attribute(node, "name"));
    }
    return names;
}

// A map may name any path; reading a device or a pipe as a file could wait
// forever. What does not exist is left to the reader to report.
void RequireFileOrNothing(const std::u16string& path, const char* what) {
    std::error_code error;
    const auto status =
        std::filesystem::status(platform::AssetPath(platform::Utf16ToUtf8(path)), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw RuntimeError(std::string(what) + " " + Quoted(path) + " is not a file");
    }
}

}  // namespace

struct MapDocument::Parts {
    std::unique_ptr<Document> map;
    // The first tile layer of each name, so that building every layer of a
    // large map does not search it once per layer.
    std::map<std::u16string, const XmlElement*, std::less<>> layers;
    // Tile set files by path, each read once however many layers use it.
    std::map<std::u16string, std::unique_ptr<Document>> tileSetFiles;
};

namespace {

// A tile set as the map names it: embedded, or read from its own file, whose
// pictures are then found beside that file.
struct TileSetElement {
    const XmlElement* element;
    std::u16string pictureDirectory;
};

TileSetElement Resolve(const XmlElement* tileset, const std::u16string& directory,
                       MapDocument::Parts& parts) {
    const std::u16string source = Attribute(tileset, "source");
    if (source.empty()) {
        return {tileset, directory};
    }
    const std::u16string path = directory + source;
    auto& file = parts.tileSetFiles[path];
    if (!file) {
        RequireFileOrNothing(path, "tile set file");
        std::string reason;
        const auto bytes = platform::ReadFile(platform::AssetPath(platform::Utf16ToUtf8(path)),
                                              reason, kMaxMapBytes);
        if (!bytes || bytes->empty()) {
            throw RuntimeError("tile set file " + Quoted(path) + " cannot be read (" +
                               (bytes ? "empty" : reason) + ")");
        }
        file = Parse(platform::DecodeText(*bytes), "tile set file " + Quoted(path));
    }
    return {file->root, DirectoryOf(path)};
}

// Whatever about a tile set would make its tiles come out wrong.
void CheckTileSet(const XmlElement* element) {
    const std::string name = Quoted(Attribute(element, "name"));
    if (!element->Child("image")) {
        throw RuntimeError("tile set " + name +
                           " has no single picture; tile sets of separate pictures are not "
                           "supported");
    }
    if (element->Child("image")->HasAttribute("trans")) {
        throw RuntimeError("tile set " + name +
                           " has a transparent colour key, which is not supported");
    }
}

// The kind of picture the bytes start with, for the error on pictures that
// are not PNG or JPEG; empty for those two and for what cannot be told.
std::string UnreadPictureKind(std::string_view bytes) {
    using namespace std::string_view_literals;  // some signatures hold zero bytes
    const struct {
        std::string_view magic;
        const char* kind;
    } kinds[] = {{"GIF8", "a GIF"},  {"BM", "a BMP"},          {"RIFF", "a WebP"},
                 {"II*", "a TIFF"},  {"MM\0*"sv, "a TIFF"},    {"<?xml", "an SVG"},
                 {"<svg", "an SVG"}, {"\0\0\1\0"sv, "an ICO"}, {"qoif", "a QOI"}};
    for (const auto& kind : kinds) {
        if (bytes.starts_with(kind.magic)) {
            return kind.kind;
        }
    }
    return "";
}

// Pictures are decoded as PNG or JPEG; any other kind would leave the tile
// set undrawn, so it stops the map instead.
void CheckPictureKind(const std::u16string& picture, const std::string& tileSetName) {
    // Its first bytes tell; a missing picture is reported where it is loaded.
    std::ifstream file(platform::AssetPath(platform::Utf16ToUtf8(picture)), std::ios::binary);
    char start[8] = {};
    file.read(start, sizeof start);
    const std::string kind =
        UnreadPictureKind(std::string_view(start, static_cast<std::size_t>(file.gcount())));
    if (!kind.empty()) {
        throw RuntimeError("tile set " + tileSetName + ": its picture " + Quoted(picture) + " is " +
                           kind +
                           " picture; only PNG and JPEG pictures are read "
                           "(convert it to PNG)");
    }
}

void CheckOrthogonal(const XmlElement* root) {
    const std::u16string orientation = Attribute(root, "orientation");
    if (!orientation.empty() && orientation != u"orthogonal") {
        throw RuntimeError("the map is " + Quoted(orientation) +
                           "; only orthogonal maps are supported");
    }
}

std::vector<std::uint32_t> Base64Cells(const XmlElement* data, std::size_t cells,
                                       const std::string& layer) {
    std::vector<std::uint8_t> bytes = DecodeBase64(platform::Utf8ToUtf16(data->Text()));
    const std::u16string compression = Attribute(data, "compression");
    if (compression == u"zlib" || compression == u"gzip") {
        // More than the layer can hold is never kept.
        std::string reason;
        auto inflated = platform::Inflate(
            bytes, compression == u"gzip" ? platform::Packing::kGzip : platform::Packing::kZlib,
            cells * 4, reason);
        if (!inflated) {
            throw RuntimeError("layer " + layer + ": " + reason);
        }
        bytes = std::move(*inflated);
    } else if (!compression.empty()) {
        throw RuntimeError("layer " + layer + ": its cells are compressed with " +
                           Quoted(compression) +
                           ", which is not read; save the map with the tile layer format Base64 "
                           "(zlib or gzip compressed, or uncompressed) or CSV (Map > Map "
                           "Properties)");
    }
    // A trailing partial group of four bytes is no cell.
    std::vector<std::uint32_t> values(std::min(bytes.size() / 4, cells));
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = static_cast<std::uint32_t>(bytes[4 * k]) |
                    static_cast<std::uint32_t>(bytes[4 * k + 1]) << 8 |
                    static_cast<std::uint32_t>(bytes[4 * k + 2]) << 16 |
                    static_cast<std::uint32_t>(bytes[4 * k + 3]) << 24;
    }
    return values;
}

// Tiled's oldest format, one element per cell, still written on request.
std::vector<std::uint32_t> XmlCells(const XmlElement* data, std::size_t cells) {
    std::vector<std::uint32_t> values;
    for (const XmlElement* tile : data->Children("tile")) {
        if (values.size() == cells) {
            break;
        }
        values.push_back(static_cast<std::uint32_t>(ReadInteger(Attribute(tile, "gid"))));
    }
    return values;
}

std::vector<std::uint32_t> CsvCells(const XmlElement* data, std::size_t cells) {
    const std::u16string text = platform::Utf8ToUtf16(data->Text());
    std::vector<std::uint32_t> values;
    std::size_t start = 0;
    while (values.size() < cells) {
        const std::size_t comma = std::min(text.find(u',', start), text.size());
        std::u16string_view piece(text.data() + start, comma - start);
        while (!piece.empty() && piece.front() <= 32) {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && piece.back() <= 32) {
            piece.remove_suffix(1);
        }
        values.push_back(static_cast<std::uint32_t>(ReadInteger(piece)));
        if (comma == text.size()) {
            break;
        }
        start = comma + 1;
    }
    return values;
}

// The atlas of one tile set element of the map, checked to draw right.
std::shared_ptr<ATileSet> MakeTileSet(const XmlElement* tileset, const TileSetElement& resolved,
                                      const std::u16string& directory, bool mapTileSize,
                                      int tileWidth, int tileHeight) {
    const XmlElement* element = resolved.element;
    CheckTileSet(element);
    // Tiles of the map's size unless the set says otherwise; larger ones
    // stand on their cell's bottom-left corner.
    const int ownWidth = ReadInt(Attribute(element, "tilewidth"));
    const int ownHeight = ReadInt(Attribute(element, "tileheight"));
    const bool ownSize = mapTileSize && ownWidth > 0 && ownHeight > 0 &&
                         (ownWidth != tileWidth || ownHeight != tileHeight);
    if (ownSize) {
        tileWidth = ownWidth;
        tileHeight = ownHeight;
    }
    if (tileWidth > kMaxTile || tileHeight > kMaxTile) {
        throw RuntimeError("tiles of " + std::to_string(tileWidth) + " x " +
                           std::to_string(tileHeight) + " pixels are too large (at most " +
                           std::to_string(kMaxTile) + ")");
    }
    const std::u16string picture =
        resolved.pictureDirectory + Attribute(element->Child("image"), "source");
    RequireFileOrNothing(picture, "tile set picture");
    CheckPictureKind(picture, Quoted(Attribute(element, "name")));
    const int firstGid =
        tileset->HasAttribute("firstgid") ? ReadInt(Attribute(tileset, "firstgid")) : 1;
    if (firstGid < 1) {
        throw RuntimeError("tile set " + Quoted(Attribute(element, "name")) + " has first id " +
                           std::to_string(firstGid) + "; ids start at 1");
    }
    auto set = std::make_shared<ATileSet>(
        picture, tileWidth, tileHeight, std::max(ReadInt(Attribute(element, "spacing")), 0),
        std::max(ReadInt(Attribute(element, "margin")), 0), firstGid,
        std::max(ReadInt(Attribute(element, "tilecount")), 0));
    set->directory = directory;
    set->ownTileSize = ownSize;
    const XmlElement* offset = element->Child("tileoffset");
    set->offsetX = std::clamp(ReadInt(Attribute(offset, "x")), -kMaxTile, kMaxTile);
    set->offsetY = std::clamp(ReadInt(Attribute(offset, "y")), -kMaxTile, kMaxTile);
    return set;
}

// Turns the global ids of a layer into cell values of its map: ids of the
// map's own tile set become its frames, and ids of the file's other tile
// sets add those sets to the map.
class CellValues {
  public:
    CellValues(MapDocument::Parts& parts, const ATextureAtlas* atlas, std::string layer)
        : parts_(parts),
          set_(dynamic_cast<const ATileSet*>(atlas)),
          base_(set_ ? set_->firstGid : 1),
          layer_(std::move(layer)),
          cellWidth_(ReadInt(Attribute(parts.map->root, "tilewidth"))),
          cellHeight_(ReadInt(Attribute(parts.map->root, "tileheight"))) {
        for (const XmlElement* tileset : parts.map->root->Children("tileset")) {
            others_.push_back({ReadInteger(Attribute(tileset, "firstgid")), tileset, nullptr});
        }
        std::sort(others_.begin(), others_.end(),
                  [](const Other& a, const Other& b) { return a.firstGid < b.firstGid; });
    }

    int Value(std::uint32_t gid, ATileMap& map) {
        const long long value = static_cast<long long>(gid) - base_;
        if (set_ ? set_->HasGlobalId(gid) : map.tileSet != nullptr && OwnerIsBase(gid)) {
            return static_cast<int>(value);
        }
        Other* owner = Owner(gid);
        if (owner && !owner->atlas && (owner->firstGid != base_ || !map.tileSet)) {
            Add(*owner, map);
        }
        if (!owner || !owner->atlas || !owner->atlas->HasGlobalId(gid)) {
            throw RuntimeError("layer " + layer_ + " has tile id " + std::to_string(gid) +
                               ", which belongs to no tile set");
        }
        return static_cast<int>(value);
    }

    // Calls `use` with each tile set whose tiles the map draws: its element
    // as resolved, its first id and its tile count.
    template <typename Use>
    void ForEachUsedSet(const Use& use) const {
        const std::u16string directory = set_ ? set_->directory : std::u16string();
        for (const Other& other : others_) {
            const ATileSet* atlas = other.atlas                       ? other.atlas.get()
                                    : set_ && other.firstGid == base_ ? set_
                                                                      : nullptr;
            if (atlas) {
                use(Resolve(other.element, directory, parts_).element, other.firstGid,
                    atlas->tileCount);
            }
        }
    }

    long long Base() const { return base_; }

  private:
    struct Other {
        long long firstGid;
        const XmlElement* element;
        std::shared_ptr<ATileSet> atlas;
    };

    // The tile set that would hold the id: the last one starting at or before it.
    Other* Owner(std::uint32_t gid) {
        auto it = std::upper_bound(others_.begin(), others_.end(), static_cast<long long>(gid),
                                   [](long long id, const Other& o) { return id < o.firstGid; });
        return it == others_.begin() ? nullptr : &*std::prev(it);
    }

    bool OwnerIsBase(std::uint32_t gid) {
        const Other* owner = Owner(gid);
        return !owner || owner->firstGid == base_;
    }

    void Add(Other& other, ATileMap& map) {
        const std::u16string directory = set_ ? set_->directory : std::u16string();
        const TileSetElement resolved = Resolve(other.element, directory, parts_);
        // Every set is cut into the cells of the map's own set, or of the map.
        const bool own = map.tileSet != nullptr;
        other.atlas =
            MakeTileSet(other.element, resolved, directory, true, own ? map.tileWidth : cellWidth_,
                        own ? map.tileHeight : cellHeight_);
        if (!own) {
            map.SetTileSet(other.atlas);
        }
        map.AddTileSet(other.atlas, static_cast<int>(other.firstGid - base_),
                       other.atlas->tileCount);
    }

    MapDocument::Parts& parts_;
    const ATileSet* set_;
    long long base_;
    std::string layer_;
    int cellWidth_;
    int cellHeight_;
    std::vector<Other> others_;
};

std::uint8_t Flips(std::uint32_t gid) {
    std::uint8_t flags = 0;
    if (gid & kFlippedHorizontally) {
        flags |= ATileMap::kFlipHorizontal;
    }
    if (gid & kFlippedVertically) {
        flags |= ATileMap::kFlipVertical;
    }
    if (gid & kFlippedDiagonally) {
        flags |= ATileMap::kFlipDiagonal;
    }
    return flags;
}

// Tiles larger than their cells, or shifted, overlap; they are drawn row by
// row from the top, left to right, which is only one of Tiled's orders.
void CheckRenderOrder(const XmlElement* root, const ATileMap& map, const std::string& layer) {
    const std::u16string order = Attribute(root, "renderorder");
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
                           Quoted(order) +
                           ", which the game does not draw; set the tile render order to Right "
                           "Down (Map > Map Properties)");
    }
}

// Opacity, visibility and offset of a layer, as Tiled draws them.
void ApplyLayerLook(const XmlElement* layer, ATileMap& map) {
    if (layer->HasAttribute("opacity")) {
        map.alpha = std::clamp(ReadFloat(Attribute(layer, "opacity")), 0.0f, 1.0f);
    }
    if (layer->HasAttribute("visible")) {
        map.visible = ReadInt(Attribute(layer, "visible")) != 0;
    }
    map.position->x += static_cast<float>(RoundedPixel(ReadFloat(Attribute(layer, "offsetx"))));
    map.position->y += static_cast<float>(RoundedPixel(ReadFloat(Attribute(layer, "offsety"))));
}

bool Hidden(const XmlElement* layer) {
    return layer->HasAttribute("visible") && ReadInt(Attribute(layer, "visible")) == 0;
}

// Whatever a visible layer holds that the game would not draw as Tiled draws
// it. Image layers and the tiles of object layers are drawn as layers of their own
// (GetPictureLayers). Shapes in object layers (rectangles, points, polygons) are the map's
// data, not its picture, and are never drawn.
void CheckEveryLayerIsDrawn(const XmlElement* root) {
    for (const XmlElement* node : root->Children()) {
        const std::string_view element = node->Name();
        const std::string name = Quoted(Attribute(node, "name"));
        if (element == "group") {
            throw RuntimeError("the map has layer groups (" + name +
                               "), which are not supported; move their layers out of the group");
        }
        if (Hidden(node)) {
            continue;
        }
        if (element == "imagelayer" && (ReadInt(Attribute(node, "repeatx")) != 0 ||
                                        ReadInt(Attribute(node, "repeaty")) != 0)) {
            throw RuntimeError("image layer " + name +
                               " repeats its picture, which the game does not draw; turn "
                               "Repeat X and Repeat Y off");
        }
        if (element == "imagelayer" && node->Child("image") &&
            node->Child("image")->HasAttribute("trans")) {
            throw RuntimeError("image layer " + name +
                               " has a transparent colour key, which is not supported");
        }
        const auto objects = node->Children("object");
        // A tint or a parallax factor shows on tiles and pictures; an object layer of
        // shapes draws nothing.
        const bool drawsTiles =
            element == "layer" || element == "imagelayer" ||
            std::any_of(objects.begin(), objects.end(),
                        [](const XmlElement* object) { return object->HasAttribute("gid"); });
        for (const char* factor : {"parallaxx", "parallaxy"}) {
            if (drawsTiles && node->HasAttribute(factor) &&
                ReadFloat(Attribute(node, factor)) != 1) {
                throw RuntimeError("layer " + name +
                                   " scrolls at a speed of its own (a parallax factor), which the "
                                   "game does not draw; set its parallax factor to 1");
            }
        }
        if (drawsTiles && node->HasAttribute("tintcolor")) {
            throw RuntimeError("layer " + name +
                               " has a tint colour, which the game does not draw; remove it");
        }
        if (element != "objectgroup") {
            continue;
        }
        for (const XmlElement* object : objects) {
            if (object->HasAttribute("template")) {
                throw RuntimeError("object layer " + name +
                                   " holds objects made from templates, which the game does not "
                                   "read; detach them from their templates or hide the layer");
            }
            if (object->Child("text")) {
                throw RuntimeError("object layer " + name +
                                   " holds text objects, which the game does not draw; hide "
                                   "the layer or remove them");
            }
        }
    }
}

// The animations of a tile set's tiles, as cell values of a map whose cell
// values are global ids less `base`.
void AnimateTiles(const XmlElement* element, long long firstGid, long long base, int tileCount,
                  const std::string& tileSetName, ATileMap& map) {
    for (const XmlElement* tile : element->Children("tile")) {
        const XmlElement* animation = tile->Child("animation");
        if (!animation) {
            continue;
        }
        std::vector<ATileMap::Frame> frames;
        for (const XmlElement* frame : animation->Children("frame")) {
            const long long id = ReadInteger(Attribute(frame, "tileid"));
            if (id < 0 || id >= tileCount) {
                throw RuntimeError("tile set " + tileSetName + ": an animation shows tile " +
                                   std::to_string(id) + ", which the set does not have");
            }
            frames.push_back({static_cast<int>(firstGid + id - base),
                              std::max(ReadInt(Attribute(frame, "duration")), 0)});
        }
        const long long id = ReadInteger(Attribute(tile, "id"));
        if (id >= 0 && id < tileCount) {
            map.AnimateTile(static_cast<int>(firstGid + id - base), std::move(frames));
        }
    }
}

}  // namespace

MapDocument::MapDocument(const std::u16string& text) : parts_(std::make_unique<Parts>()) {
    parts_->map = Parse(text, "the map");
    const XmlElement* root = parts_->map->root;
    const auto count = [root](const char* element) { return root->Children(element).size(); };
    if (const std::size_t layers = count("layer"); layers > kMaxLayers) {
        throw RuntimeError("the map has " + Plural(layers, "tile layers") + ", more than the " +
                           std::to_string(kMaxLayers) + " a map may have");
    }
    if (const std::size_t tileSets = count("tileset"); tileSets > kMaxTileSets) {
        throw RuntimeError("the map has " + Plural(tileSets, "tile sets") + ", more than the " +
                           std::to_string(kMaxTileSets) + " a map may have");
    }
    std::size_t tileObjects = 0;
    for (const XmlElement* group : root->Children("objectgroup")) {
        for (const XmlElement* object : group->Children("object")) {
            tileObjects += object->HasAttribute("gid") ? 1 : 0;
        }
    }
    if (tileObjects > kMaxTileObjects) {
        throw RuntimeError("the map has " + Plural(tileObjects, "tile objects") +
                           ", more than the " + std::to_string(kMaxTileObjects) +
                           " a map may have");
    }
    long long cells = 0;
    for (const XmlElement* layer : root->Children("layer")) {
        parts_->layers.try_emplace(Attribute(layer, "name"), layer);
        // A layer too large by itself is refused with its own words when it is built.
        const long long width = std::max(ReadInt(Attribute(layer, "width")), 0);
        const long long height = std::max(ReadInt(Attribute(layer, "height")), 0);
        if (width <= kMaxSide && height <= kMaxSide && width * height <= kMaxCells) {
            cells += width * height;
        }
    }
    if (cells > kMaxMapCells) {
        throw RuntimeError("the map's tile layers have " +
                           Plural(static_cast<std::size_t>(cells), "cells") + ", more than the " +
                           std::to_string(kMaxMapCells) + " a map may have");
    }
}

MapDocument::~MapDocument() = default;

std::vector<std::u16string> GetLayerNames(const MapDocument& map) {
    const XmlElement* root = map.Contents().map->root;
    CheckEveryLayerIsDrawn(root);
    return NamesOf(root, "layer");
}

std::vector<std::u16string> GetLayerNames(const std::u16string& text) {
    return GetLayerNames(MapDocument(text));
}

namespace {

// Which point of a tile object's rectangle its x, y names, as fractions of
// its size: the tile set says, bottom-left on orthogonal maps otherwise.
std::pair<float, float> ObjectAlignment(const XmlElement* set) {
    static const std::pair<std::string_view, std::pair<float, float>> kAlignments[] = {
        {"topleft", {0, 0}},    {"top", {0.5f, 0}},       {"topright", {1, 0}},
        {"left", {0, 0.5f}},    {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
        {"bottomleft", {0, 1}}, {"bottom", {0.5f, 1}},    {"bottomright", {1, 1}}};
    const std::string_view alignment = set->Attribute("objectalignment");
    for (const auto& [name, fractions] : kAlignments) {
        if (alignment == name) {
            return fractions;
        }
    }
    return {0, 1};
}

// The tiles of object layers, each cut from the tile set that its id belongs to.
class TileObjects {
  public:
    TileObjects(MapDocument::Parts& parts, const std::u16string& directory)
        : parts_(parts), directory_(directory) {
        const XmlElement* root = parts.map->root;
        for (const XmlElement* tileset : root->Children("tileset")) {
            sets_.push_back(
                {ReadInteger(Attribute(tileset, "firstgid")), tileset, nullptr, {}, {}});
        }
        std::sort(sets_.begin(), sets_.end(),
                  [](const Set& a, const Set& b) { return a.firstGid < b.firstGid; });
        mapTileWidth_ = ReadInt(Attribute(root, "tilewidth"));
        mapTileHeight_ = ReadInt(Attribute(root, "tileheight"));
    }

    // The tiles of a visible object layer, in the order Tiled draws them, in
    // a world where the map's top-left corner is at (left, top).
    std::vector<ATileObjectLayer::Tile> Build(const XmlElement* group, int left, int top) {
        // The layer's offset moves each object before its corners are rounded.
        const float offsetX = ReadFloat(Attribute(group, "offsetx"));
        const float offsetY = ReadFloat(Attribute(group, "offsety"));
        std::vector<const XmlElement*> objects;
        for (const XmlElement* object : group->Children("object")) {
            if (object->HasAttribute("gid") && !Hidden(object)) {
                objects.push_back(object);
            }
        }
        // By default the lower objects cover the higher ones.
        if (group->Attribute("draworder") != "index") {
            std::stable_sort(objects.begin(), objects.end(),
                             [](const XmlElement* a, const XmlElement* b) {
                                 return ReadFloat(Attribute(a, "y")) < ReadFloat(Attribute(b, "y"));
                             });
        }
        const std::string layer = Quoted(Attribute(group, "name"));
        std::vector<ATileObjectLayer::Tile> tiles;
        for (const XmlElement* object : objects) {
            tiles.push_back(Tile(object, layer, left, top, offsetX, offsetY));
        }
        return tiles;
    }

  private:
    struct Set {
        long long firstGid;
        const XmlElement* tileset;
        std::shared_ptr<ATileSet> atlas;
        TileSetElement resolved;
        // The ids of its animated tiles, found once for all its objects.
        std::set<long long> animated;
    };

    ATileObjectLayer::Tile Tile(const XmlElement* object, const std::string& layer, int left,
                                int top, float offsetX, float offsetY) {
        const auto value = static_cast<std::uint32_t>(ReadInteger(Attribute(object, "gid")));
        const std::uint32_t gid = value & kGlobalIdMask;
        if ((value & kFlippedDiagonally) || ReadFloat(Attribute(object, "rotation")) != 0) {
            throw RuntimeError("object layer " + layer +
                               " holds a rotated tile object, which the game does not draw; set "
                               "its rotation to 0");
        }
        Set* set = Owner(gid);
        if (!set || !set->atlas->HasGlobalId(gid)) {
            throw RuntimeError("object layer " + layer + " has a tile object of tile id " +
                               std::to_string(gid) + ", which belongs to no tile set");
        }
        const XmlElement* element = set->resolved.element;
        const std::string setName = Quoted(Attribute(element, "name"));
        if (element->Attribute("fillmode") == "preserve-aspect-fit") {
            throw RuntimeError("tile set " + setName +
                               " keeps the shape of its tiles in tile objects, which the game "
                               "does not draw; set its fill mode to Stretch");
        }
        const long long id = gid - set->firstGid;
        if (set->animated.contains(id)) {
            throw RuntimeError("object layer " + layer +
                               " holds an animated tile object, which the game does not "
                               "draw; put animated tiles in a tile layer");
        }
        ATileSet& atlas = *set->atlas;
        // Tiled writes the size of a tile object; without one it is the tile's.
        const float width = object->HasAttribute("width") ? ReadFloat(Attribute(object, "width"))
                                                          : static_cast<float>(atlas.CellWidth());
        const float height = object->HasAttribute("height")
                                 ? ReadFloat(Attribute(object, "height"))
                                 : static_cast<float>(atlas.CellHeight());
        const auto [alignX, alignY] = ObjectAlignment(element);
        const float x =
            ReadFloat(Attribute(object, "x")) - alignX * width + atlas.offsetX + offsetX;
        const float y =
            ReadFloat(Attribute(object, "y")) - alignY * height + atlas.offsetY + offsetY;
        ATileObjectLayer::Tile tile;
        tile.atlas = set->atlas;
        tile.frame = static_cast<int>(id);
        tile.flipHorizontal = value & kFlippedHorizontally;
        tile.flipVertical = value & kFlippedVertically;
        tile.left = static_cast<float>(left);
        tile.top = static_cast<float>(top);
        Place(x, width, static_cast<float>(atlas.CellWidth()), tile.flipHorizontal, false,
              tile.left, tile.width);
        Place(y, height, static_cast<float>(atlas.CellHeight()), tile.flipVertical, true, tile.top,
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
                return mirrored ? -RoundedPixel(-value) : RoundedPixel(value);
            };
            placed = static_cast<float>(round(from));
            length = static_cast<float>(round(from + size) - round(from));
        }
        start += placed;
    }

    // The tile set that holds the id (the last one starting at or before
    // it), with its atlas made; null when none starts so early.
    Set* Owner(std::uint32_t gid) {
        auto it = std::upper_bound(sets_.begin(), sets_.end(), static_cast<long long>(gid),
                                   [](long long id, const Set& set) { return id < set.firstGid; });
        if (it == sets_.begin()) {
            return nullptr;
        }
        Set& set = *std::prev(it);
        if (!set.atlas) {
            set.resolved = Resolve(set.tileset, directory_, parts_);
            set.atlas = MakeTileSet(set.tileset, set.resolved, directory_, true, mapTileWidth_,
                                    mapTileHeight_);
            for (const XmlElement* tile : set.resolved.element->Children("tile")) {
                if (tile->Child("animation")) {
                    set.animated.insert(ReadInteger(Attribute(tile, "id")));
                }
            }
        }
        return &set;
    }

    MapDocument::Parts& parts_;
    std::u16string directory_;
    std::vector<Set> sets_;
    int mapTileWidth_ = 0;
    int mapTileHeight_ = 0;
};

}  // namespace

std::vector<TiledPictureLayer> GetPictureLayers(const MapDocument& map,
                                                const std::u16string& directory) {
    const XmlElement* root = map.Contents().map->root;
    // The tile maps are centred on the origin, with whole-pixel halves.
    const long long mapWidth = static_cast<long long>(ReadInt(Attribute(root, "width"))) *
                               ReadInt(Attribute(root, "tilewidth"));
    const long long mapHeight = static_cast<long long>(ReadInt(Attribute(root, "height"))) *
                                ReadInt(Attribute(root, "tileheight"));
    TileObjects tileObjects(map.Contents(), directory);
    std::vector<TiledPictureLayer> layers;
    int tileLayers = 0;
    for (const XmlElement* node : root->Children()) {
        const std::string_view element = node->Name();
        tileLayers += element == "layer" ? 1 : 0;
        TiledPictureLayer layer;
        layer.name = Attribute(node, "name");
        const int mapLeft = static_cast<int>(-(mapWidth / 2));
        const int mapTop = static_cast<int>(-(mapHeight / 2));
        layer.left = mapLeft + RoundedPixel(ReadFloat(Attribute(node, "offsetx")));
        layer.top = mapTop + RoundedPixel(ReadFloat(Attribute(node, "offsety")));
        const std::u16string source = Attribute(node->Child("image"), "source");
        if (element == "imagelayer" && !source.empty()) {
            layer.picture = directory + source;
            RequireFileOrNothing(layer.picture, "image layer picture");
            CheckPictureKind(layer.picture, "image layer " + Quoted(layer.name));
        } else if (element == "objectgroup" && !Hidden(node)) {
            auto tiles = tileObjects.Build(node, mapLeft, mapTop);
            if (tiles.empty()) {
                continue;  // shapes only: the map's data, never drawn
            }
            layer.tileObjects = std::make_shared<ATileObjectLayer>();
            layer.tileObjects->SetTiles(std::move(tiles));
        } else {
            // Tiled draws nothing for an image layer without a picture.
            continue;
        }
        layer.opacity = node->HasAttribute("opacity")
                            ? std::clamp(ReadFloat(Attribute(node, "opacity")), 0.0f, 1.0f)
                            : 1.0f;
        layer.visible = !Hidden(node);
        layer.tileLayersBefore = tileLayers;
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::shared_ptr<ABackgroundColor> GetBackgroundColor(const MapDocument& map) {
    const XmlElement* root = map.Contents().map->root;
    std::string_view color = root->Attribute("backgroundcolor");
    if (color.starts_with('#')) {
        color.remove_prefix(1);
    }
    // Tiled writes #RRGGBB, or #AARRGGBB when it is see-through; it shows no
    // colour for anything else.
    std::uint32_t value = 0;
    for (const char c : color) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return nullptr;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    if (color.size() != 6 && color.size() != 8) {
        return nullptr;
    }
    const float width = static_cast<float>(ReadInt(Attribute(root, "width"))) *
                        static_cast<float>(ReadInt(Attribute(root, "tilewidth")));
    const float height = static_cast<float>(ReadInt(Attribute(root, "height"))) *
                         static_cast<float>(ReadInt(Attribute(root, "tileheight")));
    // The tile maps are centred on the origin, with whole-pixel halves.
    const auto half = [](float size) { return std::floor(std::max(size, 0.0f) / 2); };
    auto background = std::make_shared<ABackgroundColor>(
        -half(width), -half(height), std::max(width, 0.0f), std::max(height, 0.0f),
        static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
        static_cast<int>(value & 0xFF));
    if (color.size() == 8) {
        background->alpha = static_cast<float>(value >> 24) / 255.0f;
    }
    return background;
}

std::vector<TiledPictureLayer> GetPictureLayers(const std::u16string& text,
                                                const std::u16string& directory) {
    return GetPictureLayers(MapDocument(text), directory);
}

std::vector<std::u16string> GetObjectGroupNames(const MapDocument& map) {
    return NamesOf(map.Contents().map->root, "objectgroup");
}

std::vector<std::u16string> GetObjectGroupNames(const std::u16string& text) {
    return GetObjectGroupNames(MapDocument(text));
}

std::shared_ptr<ATextureAtlas> LoadTileSet(const MapDocument& map, const std::u16string& setName,
                                           const std::u16string& directory, int tileWidth,
                                           int tileHeight) {
    MapDocument::Parts& parts = map.Contents();
    const XmlElement* root = parts.map->root;
    CheckOrthogonal(root);
    const bool mapTileSize = tileWidth == -1 || tileHeight == -1;
    if (tileWidth == -1) {
        tileWidth = ReadInt(Attribute(root, "tilewidth"));
    }
    if (tileHeight == -1) {
        tileHeight = ReadInt(Attribute(root, "tileheight"));
    }
    for (const XmlElement* tileset : root->Children("tileset")) {
        const TileSetElement resolved = Resolve(tileset, directory, parts);
        if (!setName.empty() && Attribute(resolved.element, "name") != setName) {
            continue;
        }
        // A set of separate pictures is no atlas; its tiles are refused where used.
        if (!resolved.element->Child("image")) {
            return nullptr;
        }
        return MakeTileSet(tileset, resolved, directory, mapTileSize, tileWidth, tileHeight);
    }
    return nullptr;
}

std::shared_ptr<ATextureAtlas> LoadTileSet(const std::u16string& text,
                                           const std::u16string& setName,
                                           const std::u16string& directory, int tileWidth,
                                           int tileHeight) {
    return LoadTileSet(MapDocument(text), setName, directory, tileWidth, tileHeight);
}

namespace {

// The tile map of one layer element of the map, named `name` unless that is empty.
std::shared_ptr<ATileMap> BuildTileMap(MapDocument::Parts& parts, const XmlElement* layer,
                                       std::shared_ptr<ATextureAtlas> tileSet,
                                       const std::u16string& name) {
    const XmlElement* root = parts.map->root;
    CheckOrthogonal(root);
    const std::string quotedName = Quoted(Attribute(layer, "name"));
    const int width = std::max(ReadInt(Attribute(layer, "width")), 0);
    const int height = std::max(ReadInt(Attribute(layer, "height")), 0);
    const long long cells = static_cast<long long>(width) * height;
    if (cells > kMaxCells || width > kMaxSide || height > kMaxSide) {
        throw RuntimeError("layer " + quotedName + " of " + std::to_string(width) + " x " +
                           std::to_string(height) + " cells is too large (at most " +
                           std::to_string(kMaxCells) + " cells, " + std::to_string(kMaxSide) +
                           " a side)");
    }
    CellValues cellValues(parts, tileSet.get(), quotedName);
    auto map = std::make_shared<ATileMap>();
    const auto* ownSet = dynamic_cast<const ATileSet*>(tileSet.get());
    const bool cellsOfTheMap = ownSet && ownSet->ownTileSize;
    map->Init(std::move(tileSet), width, height);
    if (cellsOfTheMap) {
        // The grid is the map's; the set's larger tiles overlap their neighbours.
        map->tileWidth = std::clamp(ReadInt(Attribute(root, "tilewidth")), 1, kMaxTile);
        map->tileHeight = std::clamp(ReadInt(Attribute(root, "tileheight")), 1, kMaxTile);
        map->UpdateSize();
    }
    if (!name.empty()) {
        map->name = name;
    }
    ApplyLayerLook(layer, *map);

    const XmlElement* data = layer->Child("data");
    if (data && data->Child("chunk")) {
        throw RuntimeError("layer " + quotedName +
                           " is stored in chunks (an infinite map), which is not supported");
    }
    const std::u16string encoding = Attribute(data, "encoding");
    std::vector<std::uint32_t> values;
    if (!data) {
        // A layer without cell data is empty.
    } else if (encoding == u"base64") {
        values = Base64Cells(data, static_cast<std::size_t>(cells), quotedName);
    } else if (encoding == u"csv") {
        values = CsvCells(data, static_cast<std::size_t>(cells));
    } else if (encoding.empty() && !data->HasAttribute("compression")) {
        values = XmlCells(data, static_cast<std::size_t>(cells));
    } else {
        throw RuntimeError("layer " + quotedName + ": its cells are stored as " +
                           Quoted(encoding.empty() ? Attribute(data, "compression") : encoding) +
                           ", which is not read; save the map with the tile layer format CSV, "
                           "Base64 or XML (Map > Map Properties)");
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::uint32_t gid = values[k] & kGlobalIdMask;
        if (gid == 0) {
            continue;
        }
        const int col = static_cast<int>(k % static_cast<std::size_t>(width));
        const int row = static_cast<int>(k / static_cast<std::size_t>(width));
        map->SetFlippedTile(col, row, cellValues.Value(gid, *map), Flips(values[k]));
    }
    CheckRenderOrder(root, *map, quotedName);
    cellValues.ForEachUsedSet([&](const XmlElement* set, long long firstGid, int tileCount) {
        AnimateTiles(set, firstGid, cellValues.Base(), tileCount, Quoted(Attribute(set, "name")),
                     *map);
    });
    return map;
}

}  // namespace

std::shared_ptr<ATileMap> CreateATileMapFromTiled(const MapDocument& document,
                                                  std::shared_ptr<ATextureAtlas> tileSet,
                                                  const std::u16string& layerName) {
    MapDocument::Parts& parts = document.Contents();
    const auto named = parts.layers.find(layerName);
    const XmlElement* layer = layerName.empty()             ? parts.map->root->Child("layer")
                              : named == parts.layers.end() ? nullptr
                                                            : named->second;
    return layer ? BuildTileMap(parts, layer, std::move(tileSet), layerName) : nullptr;
}

std::shared_ptr<ATileMap> CreateATileMapFromTiled(const std::u16string& text,
                                                  std::shared_ptr<ATextureAtlas> tileSet,
                                                  const std::u16string& layerName) {
    return CreateATileMapFromTiled(MapDocument(text), std::move(tileSet), layerName);
}

std::shared_ptr<ATileMap> CreateATileMapFromTiledLayer(const MapDocument& document,
                                                       std::shared_ptr<ATextureAtlas> tileSet,
                                                       int index) {
    MapDocument::Parts& parts = document.Contents();
    for (const XmlElement* layer : parts.map->root->Children("layer")) {
        if (index-- == 0) {
            return BuildTileMap(parts, layer, std::move(tileSet), Attribute(layer, "name"));
        }
    }
    return nullptr;
}

std::shared_ptr<ATileMap> CreateATileMapFromTiledLayer(const std::u16string& text,
                                                       std::shared_ptr<ATextureAtlas> tileSet,
                                                       int index) {
    return CreateATileMapFromTiledLayer(MapDocument(text), std::move(tileSet), index);
}

std::vector<std::shared_ptr<AObject2d>> GetObjects(const MapDocument& map,
                                                   const std::u16string& groupName,
                                                   const std::u16string& objectName) {
    std::vector<std::shared_ptr<AObject2d>> shapes;
    const XmlElement* group = nullptr;
    for (const XmlElement* node : map.Contents().map->root->Children("objectgroup")) {
        if (Attribute(node, "name") == groupName) {
            group = node;
            break;
        }
    }
    if (!group) {
        return shapes;
    }
    for (const XmlElement* object : group->Children("object")) {
        if (!objectName.empty() && Attribute(object, "name") != objectName) {
            continue;
        }
        const float x = ReadFloat(Attribute(object, "x"));
        const float y = ReadFloat(Attribute(object, "y"));
        const XmlElement* polygon = object->Child("polygon");
        if (!polygon) {
            auto rect = std::make_shared<ARectangle>();
            rect->InitFromCorner(x, y, ReadFloat(Attribute(object, "width")),
                                 ReadFloat(Attribute(object, "height")));
            shapes.push_back(rect);
            continue;
        }
        const std::u16string points = Attribute(polygon, "points");
        std::vector<std::u16string_view> pieces;
        for (std::size_t start = 0;;) {
            const std::size_t space = std::min(points.find(u' ', start), points.size());
            pieces.emplace_back(points.data() + start, space - start);
            if (space == points.size()) {
                break;
            }
            start = space + 1;
        }
        auto shape = std::make_shared<APolygon>();
        shape->Init(x, y, static_cast<int>(pieces.size()));
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::size_t comma = std::min(pieces[i].find(u','), pieces[i].size());
            const std::u16string_view second =
                comma < pieces[i].size() ? pieces[i].substr(comma + 1) : std::u16string_view();
            shape->SetPoint(ReadFloat(pieces[i].substr(0, comma)), ReadFloat(second),
                            static_cast<int>(i));
        }
        shape->ComputeAxes();
        shapes.push_back(shape);
    }
    return shapes;
}

std::vector<std::shared_ptr<AObject2d>> GetObjects(const std::u16string& text,
                                                   const std::u16string& groupName,
                                                   const std::u16string& objectName) {
    return GetObjects(MapDocument(text), groupName, objectName);
}

std::vector<std::uint8_t> DecodeBase64(std::u16string_view text) {
    // Built once, on first use, and shared; -1 marks characters that are skipped.
    static const std::array<std::int8_t, 256> kValues = [] {
        std::array<std::int8_t, 256> values{};
        values.fill(-1);
        constexpr std::string_view kAlphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
        }
        return values;
    }();
    std::size_t kept = 0;
    std::size_t fill = 0;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (char16_t c : text) {
        int value = -1;
        if (c == u'=') {
            ++fill;
            value = 0;
        } else if (c < 256) {
            value = kValues[c];
        }
        if (value < 0) {
            continue;
        }
        ++kept;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> bitCount));
        }
    }
    std::size_t length = kept / 4 * 3;
    if (kept % 4 == 0) {
        length -= std::min(fill, length);
    } else if (fill == 0) {
        length += kept % 4 - 1;
    }
    out.resize(std::min(length, out.size()));
    return out;
}
