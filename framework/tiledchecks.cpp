#include "framework/tiledchecks.h"

#include <algorithm>

#include "framework/tiledattributes.h"
#include "framework/tiledjson.h"
#include "framework/tiledreader.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

using platform::RuntimeError;
using platform::XmlDocument;
using platform::XmlElement;

namespace {

// What a map may be beyond its layers' cells, so that its memory and its loading time stay
// bounded whatever the file: its elements (each costs the parser far more
// than its few bytes), their nesting, its tile layers (one is built per drawn
// frame), its tile sets, its cells in all layers and its tile objects.
constexpr std::size_t kMaxElements = 1 << 18;
constexpr int kMaxNesting = 32;
constexpr std::size_t kMaxLayers = 256;
constexpr std::size_t kMaxTileSets = 256;
constexpr long long kMaxMapCells = 1LL << 24;
constexpr std::size_t kMaxTileObjects = 1 << 16;
// Where an infinite map's chunks may lie, in cells from the origin, so that
// their pixels stay inside an int.
constexpr long long kMaxChunkPlace = 1LL << 18;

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

}  // namespace

XmlDocument ParseTiledText(const std::u16string& text, const std::string& what) {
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
    return std::move(*parsed);
}

bool Hidden(const XmlElement* element) {
    const TiledAttributes attributes(element);
    return attributes.Has("visible") && attributes.Int("visible") == 0;
}

namespace {

std::string NameOf(const XmlElement* element) {
    return QuotedName(TiledAttributes(element).Text("name"));
}

void CheckOrthogonal(const XmlElement& root) {
    const std::u16string orientation = TiledAttributes(&root).Text("orientation");
    if (!orientation.empty() && orientation != u"orthogonal") {
        throw RuntimeError("the map is " + QuotedName(orientation) +
                           "; only orthogonal maps are supported");
    }
}

// Calls `use` with every element inside `parent` and inside its groups, at any depth.
template <typename Use>
void ForEachLayerElement(const XmlElement& parent, const Use& use) {
    for (const XmlElement* node : parent.Children()) {
        use(*node);
        if (node->Name() == "group") {
            ForEachLayerElement(*node, use);
        }
    }
}

}  // namespace

ChunkArea ChunksOf(const XmlElement& root) {
    ChunkArea area;
    ForEachLayerElement(root, [&area](const XmlElement& layer) {
        const XmlElement* data = layer.Name() == "layer" ? layer.Child("data") : nullptr;
        if (!data) {
            return;
        }
        for (const XmlElement* chunk : data->Children("chunk")) {
            const TiledAttributes attributes(chunk);
            const long long x = attributes.Int("x");
            const long long y = attributes.Int("y");
            const long long right = x + std::max(attributes.Int("width"), 0);
            const long long bottom = y + std::max(attributes.Int("height"), 0);
            area.left = area.any ? std::min(area.left, x) : x;
            area.top = area.any ? std::min(area.top, y) : y;
            area.right = area.any ? std::max(area.right, right) : right;
            area.bottom = area.any ? std::max(area.bottom, bottom) : bottom;
            area.any = true;
        }
    });
    return area;
}

namespace {

// What the file's counts of layers, tile sets, cells and tile objects may be
// at most; the layers of an infinite map are as large as its chunks' area.
void CheckCounts(const XmlElement& root, const ChunkArea& area) {
    std::size_t layers = 0;
    long long cells = 0;
    std::size_t tileObjects = 0;
    ForEachLayerElement(root, [&](const XmlElement& layer) {
        if (layer.Name() == "objectgroup") {
            for (const XmlElement* object : layer.Children("object")) {
                tileObjects += object->HasAttribute("gid") ? 1 : 0;
            }
        }
        if (layer.Name() != "layer") {
            return;
        }
        ++layers;
        // A layer too large by itself is refused with its own words when it is read.
        const TiledAttributes attributes(&layer);
        const long long width = area.any ? area.Width() : std::max(attributes.Int("width"), 0);
        const long long height = area.any ? area.Height() : std::max(attributes.Int("height"), 0);
        if (width <= kMaxSide && height <= kMaxSide && width * height <= kMaxCells) {
            cells += width * height;
        }
    });
    if (layers > kMaxLayers) {
        throw RuntimeError("the map has " + Plural(layers, "tile layers") + ", more than the " +
                           std::to_string(kMaxLayers) + " a map may have");
    }
    if (const std::size_t tileSets = root.Children("tileset").size(); tileSets > kMaxTileSets) {
        throw RuntimeError("the map has " + Plural(tileSets, "tile sets") + ", more than the " +
                           std::to_string(kMaxTileSets) + " a map may have");
    }
    if (tileObjects > kMaxTileObjects) {
        throw RuntimeError("the map has " + Plural(tileObjects, "tile objects") +
                           ", more than the " + std::to_string(kMaxTileObjects) +
                           " a map may have");
    }
    if (cells > kMaxMapCells) {
        throw RuntimeError("the map's tile layers have " +
                           Plural(static_cast<std::size_t>(cells), "cells") + ", more than the " +
                           std::to_string(kMaxMapCells) + " a map may have");
    }
}

// Whatever a visible layer holds that the game would not draw as Tiled draws
// it, inside `parent` (the map or a group). Shapes in object layers
// (rectangles, points, polygons) are the map's data, not its picture, and are
// never drawn; nothing in a hidden group is drawn.
void CheckEveryLayerIsDrawn(const XmlElement& parent) {
    for (const XmlElement* node : parent.Children()) {
        const std::string_view element = node->Name();
        const std::string name = NameOf(node);
        const TiledAttributes attributes(node);
        if (Hidden(node)) {
            continue;
        }
        if (element == "group") {
            CheckEveryLayerIsDrawn(*node);
        }
        if (element == "imagelayer" &&
            (attributes.Int("repeatx") != 0 || attributes.Int("repeaty") != 0)) {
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
            element == "layer" || element == "imagelayer" || element == "group" ||
            std::any_of(objects.begin(), objects.end(), [](const XmlElement* object) {
                return object->HasAttribute("gid") || object->HasAttribute("template");
            });
        for (const char* factor : {"parallaxx", "parallaxy"}) {
            if (drawsTiles && attributes.Has(factor) && attributes.Float(factor) != 1) {
                throw RuntimeError("layer " + name +
                                   " scrolls at a speed of its own (a parallax factor), which the "
                                   "game does not draw; set its parallax factor to 1");
            }
        }
    }
}

}  // namespace

void CheckTiledMap(const XmlElement& root, const ChunkArea& area) {
    if (std::max({-area.left, -area.top, area.right, area.bottom}) > kMaxChunkPlace) {
        throw RuntimeError("the map's chunks lie more than " + std::to_string(kMaxChunkPlace) +
                           " cells from its origin");
    }
    CheckCounts(root, area);
    CheckOrthogonal(root);
    CheckEveryLayerIsDrawn(root);
}
