#include "framework/mapfilereader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <pugixml.hpp>
#include <string_view>
#include <utility>

#include "framework/apolygon.h"
#include "framework/arectangle.h"
#include "framework/atileset.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

using platform::RuntimeError;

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
// drawn frame), its tile sets and its cells in all layers.
constexpr std::size_t kMaxElements = 1 << 18;
constexpr int kMaxNesting = 32;
constexpr std::size_t kMaxLayers = 256;
constexpr std::size_t kMaxTileSets = 256;
constexpr long long kMaxMapCells = 1LL << 24;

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
    pugi::xml_document doc;
    pugi::xml_node root;
};

std::string Plural(std::size_t count, const char* what) {
    return std::to_string(count) + " " + what;
}

// Stops at the first element nested deeper than a map may be.
class NestingCheck : public pugi::xml_tree_walker {
  public:
    bool for_each(pugi::xml_node&) override {
        tooDeep = depth() >= kMaxNesting;
        return !tooDeep;
    }
    bool tooDeep = false;
};

// The text as a document, or an error naming `what` and the limit it passes.
std::unique_ptr<Document> Parse(const std::u16string& text, const std::string& what) {
    const std::string utf8 = platform::Utf16ToUtf8(text);
    if (utf8.size() > kMaxMapBytes) {
        throw RuntimeError(what + " is larger than " + Plural(kMaxMapBytes, "bytes"));
    }
    // Every element starts with "<", so this counts them (and a few more) cheaply.
    if (static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '<')) > kMaxElements) {
        throw RuntimeError(what + " has more than " + Plural(kMaxElements, "elements"));
    }
    auto document = std::make_unique<Document>();
    const pugi::xml_parse_result parsed = document->doc.load_buffer(
        utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        throw RuntimeError(what + " is not well-formed XML: " + parsed.description() + " at " +
                           platform::TextPosition(utf8, static_cast<std::size_t>(parsed.offset)));
    }
    NestingCheck nesting;
    document->doc.traverse(nesting);
    if (nesting.tooDeep) {
        throw RuntimeError(what + " nests elements more than " + std::to_string(kMaxNesting) +
                           " deep");
    }
    document->root = document->doc.document_element();
    return document;
}

std::u16string Attribute(pugi::xml_node node, const char* name) {
    return platform::Utf8ToUtf16(node.attribute(name).value());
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
    std::size_t i = SkipSpaceAndSign(bytes, negative);
    const std::size_t start = i;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
            ++i;
        }
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < bytes.size() && bytes[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return 0;
    }
    std::size_t end = i;
    if (i < bytes.size() && (bytes[i] == 'e' || bytes[i] == 'E')) {
        ++i;
        if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
            ++i;
        }
        if (digits() > 0) {
            end = i;
        }
    }
    double value = 0;
    std::from_chars(bytes.data() + start, bytes.data() + end, value);
    return static_cast<float>(negative ? -value : value);
}

// Everything up to and including the last "/", or nothing.
std::u16string DirectoryOf(const std::u16string& path) {
    const auto slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::vector<std::u16string> NamesOf(pugi::xml_node root, const char* element) {
    std::vector<std::u16string> names;
    for (pugi::xml_node node : root.children(element)) {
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
    std::map<std::u16string, pugi::xml_node, std::less<>> layers;
    // Tile set files by path, each read once however many layers use it.
    std::map<std::u16string, std::unique_ptr<Document>> tileSetFiles;
};

namespace {

// A tile set as the map names it: embedded, or read from its own file, whose
// pictures are then found beside that file.
struct TileSetElement {
    pugi::xml_node element;
    std::u16string pictureDirectory;
};

TileSetElement Resolve(pugi::xml_node tileset, const std::u16string& directory,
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
void CheckTileSet(pugi::xml_node element) {
    const std::string name = Quoted(Attribute(element, "name"));
    if (!element.child("image")) {
        throw RuntimeError("tile set " + name +
                           " has no single picture; tile sets of separate pictures are not "
                           "supported");
    }
    if (element.child("image").attribute("trans")) {
        throw RuntimeError("tile set " + name +
                           " has a transparent colour key, which is not supported");
    }
}

void CheckOrthogonal(pugi::xml_node root) {
    const std::u16string orientation = Attribute(root, "orientation");
    if (!orientation.empty() && orientation != u"orthogonal") {
        throw RuntimeError("the map is " + Quoted(orientation) +
                           "; only orthogonal maps are supported");
    }
}

// Decompresses at most `limit` bytes: more than the layer can hold is never kept.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& packed, bool gzip,
                                  std::size_t limit, const std::string& layer) {
    std::vector<std::uint8_t> out(limit);
    if (limit == 0) {
        return out;
    }
    z_stream stream{};
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) {
        throw RuntimeError("layer " + layer + ": cannot start decompressing");
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK) {
        status = inflate(&stream, Z_FINISH);
    }
    const bool full = stream.avail_out == 0;
    out.resize(out.size() - stream.avail_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END && !(status == Z_BUF_ERROR && full)) {
        throw RuntimeError("layer " + layer + ": the compressed cell data is damaged");
    }
    return out;
}

std::vector<std::uint32_t> Base64Cells(pugi::xml_node data, std::size_t cells,
                                       const std::string& layer) {
    std::vector<std::uint8_t> bytes = DecodeBase64(platform::Utf8ToUtf16(data.text().get()));
    const std::u16string compression = Attribute(data, "compression");
    if (compression == u"zlib" || compression == u"gzip") {
        bytes = Inflate(bytes, compression == u"gzip", cells * 4, layer);
    } else if (!compression.empty()) {
        throw RuntimeError("layer " + layer + ": " + Quoted(compression) +
                           " compression is not supported, only zlib and gzip");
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

std::vector<std::uint32_t> CsvCells(pugi::xml_node data, std::size_t cells) {
    const std::u16string text = platform::Utf8ToUtf16(data.text().get());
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
std::shared_ptr<ATileSet> MakeTileSet(pugi::xml_node tileset, const TileSetElement& resolved,
                                      const std::u16string& directory, bool mapTileSize,
                                      int tileWidth, int tileHeight) {
    const pugi::xml_node element = resolved.element;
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
        resolved.pictureDirectory + Attribute(element.child("image"), "source");
    RequireFileOrNothing(picture, "tile set picture");
    const int firstGid =
        tileset.attribute("firstgid") ? ReadInt(Attribute(tileset, "firstgid")) : 1;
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
    const pugi::xml_node offset = element.child("tileoffset");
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
        for (pugi::xml_node tileset : parts.map->root.children("tileset")) {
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

  private:
    struct Other {
        long long firstGid;
        pugi::xml_node element;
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

// Opacity, visibility and offset of a layer, as Tiled draws them.
void ApplyLayerLook(pugi::xml_node layer, ATileMap& map) {
    if (layer.attribute("opacity")) {
        map.alpha = std::clamp(ReadFloat(Attribute(layer, "opacity")), 0.0f, 1.0f);
    }
    if (layer.attribute("visible")) {
        map.visible = ReadInt(Attribute(layer, "visible")) != 0;
    }
    map.position->x += ReadFloat(Attribute(layer, "offsetx"));
    map.position->y += ReadFloat(Attribute(layer, "offsety"));
}

}  // namespace

MapDocument::MapDocument(const std::u16string& text) : parts_(std::make_unique<Parts>()) {
    parts_->map = Parse(text, "the map");
    const pugi::xml_node root = parts_->map->root;
    const auto count = [root](const char* element) {
        const auto children = root.children(element);
        return static_cast<std::size_t>(std::distance(children.begin(), children.end()));
    };
    if (const std::size_t layers = count("layer"); layers > kMaxLayers) {
        throw RuntimeError("the map has " + Plural(layers, "tile layers") + ", more than the " +
                           std::to_string(kMaxLayers) + " a map may have");
    }
    if (const std::size_t tileSets = count("tileset"); tileSets > kMaxTileSets) {
        throw RuntimeError("the map has " + Plural(tileSets, "tile sets") + ", more than the " +
                           std::to_string(kMaxTileSets) + " a map may have");
    }
    long long cells = 0;
    for (pugi::xml_node layer : root.children("layer")) {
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
    const pugi::xml_node root = map.Contents().map->root;
    if (root.child("group")) {
        throw RuntimeError("the map has layer groups, which are not supported");
    }
    return NamesOf(root, "layer");
}

std::vector<std::u16string> GetLayerNames(const std::u16string& text) {
    return GetLayerNames(MapDocument(text));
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
    const pugi::xml_node root = parts.map->root;
    CheckOrthogonal(root);
    const bool mapTileSize = tileWidth == -1 || tileHeight == -1;
    if (tileWidth == -1) {
        tileWidth = ReadInt(Attribute(root, "tilewidth"));
    }
    if (tileHeight == -1) {
        tileHeight = ReadInt(Attribute(root, "tileheight"));
    }
    for (pugi::xml_node tileset : root.children("tileset")) {
        const TileSetElement resolved = Resolve(tileset, directory, parts);
        if (!setName.empty() && Attribute(resolved.element, "name") != setName) {
            continue;
        }
        // A set of separate pictures is no atlas; its tiles are refused where used.
        if (!resolved.element.child("image")) {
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

std::shared_ptr<ATileMap> CreateATileMapFromTiled(const MapDocument& document,
                                                  std::shared_ptr<ATextureAtlas> tileSet,
                                                  const std::u16string& layerName) {
    MapDocument::Parts& parts = document.Contents();
    const pugi::xml_node root = parts.map->root;
    const auto named = parts.layers.find(layerName);
    const pugi::xml_node layer = layerName.empty()             ? root.child("layer")
                                 : named == parts.layers.end() ? pugi::xml_node()
                                                               : named->second;
    if (!layer) {
        return nullptr;
    }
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
    if (!layerName.empty()) {
        map->name = layerName;
    }
    ApplyLayerLook(layer, *map);

    const pugi::xml_node data = layer.child("data");
    if (data.child("chunk")) {
        throw RuntimeError("layer " + quotedName +
                           " is stored in chunks (an infinite map), which is not supported");
    }
    const std::u16string encoding = Attribute(data, "encoding");
    std::vector<std::uint32_t> values;
    if (encoding == u"base64") {
        values = Base64Cells(data, static_cast<std::size_t>(cells), quotedName);
    } else if (encoding == u"csv") {
        values = CsvCells(data, static_cast<std::size_t>(cells));
    } else {
        throw RuntimeError(
            "CreateATileMapFromTiled: Other encodings than base64 or csv are not supported");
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
    return map;
}

std::shared_ptr<ATileMap> CreateATileMapFromTiled(const std::u16string& text,
                                                  std::shared_ptr<ATextureAtlas> tileSet,
                                                  const std::u16string& layerName) {
    return CreateATileMapFromTiled(MapDocument(text), std::move(tileSet), layerName);
}

std::vector<std::shared_ptr<AObject2d>> GetObjects(const MapDocument& map,
                                                   const std::u16string& groupName,
                                                   const std::u16string& objectName) {
    std::vector<std::shared_ptr<AObject2d>> shapes;
    pugi::xml_node group;
    for (pugi::xml_node node : map.Contents().map->root.children("objectgroup")) {
        if (Attribute(node, "name") == groupName) {
            group = node;
            break;
        }
    }
    for (pugi::xml_node object : group.children("object")) {
        if (!objectName.empty() && Attribute(object, "name") != objectName) {
            continue;
        }
        const float x = ReadFloat(Attribute(object, "x"));
        const float y = ReadFloat(Attribute(object, "y"));
        const pugi::xml_node polygon = object.child("polygon");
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
