#include "framework/tiledjson.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/runtimeerror.h"

namespace {

using nlohmann::json;
using platform::RuntimeError;
using platform::XmlElement;

// Turns JSON values into TMX elements, counting what it makes.
class Translation {
  public:
    Translation(const std::string& what, int maxNesting, std::size_t maxElements)
        : what_(what), maxNesting_(maxNesting), maxElements_(maxElements) {}

    // A map or tile set, by its "type" (a tile set file need not say).
    XmlElement Root(const json& value) {
        if (!value.is_object()) {
            throw RuntimeError(what_ + " is JSON but not a Tiled map or tile set");
        }
        const std::string type = String(value, "type");
        XmlElement root(type == "map" || value.contains("layers") ? "map"
                        : type == "template"                      ? "template"
                                                                  : "tileset");
        Count(0);
        if (root.Name() == "map") {
            Map(value, root, 1);
        } else if (root.Name() == "template") {
            Template(value, root, 1);
        } else {
            TileSet(value, root, 1);
        }
        return root;
    }

  private:
    // An element deeper than a map's elements may be, or one too many, stops
    // the file; the tree is built and freed recursively.
    void Count(int depth) {
        if (depth > maxNesting_) {
            throw RuntimeError(what_ + " nests elements more than " + std::to_string(maxNesting_) +
                               " deep");
        }
        if (++elements_ > maxElements_) {
            throw RuntimeError(what_ + " has more than " + std::to_string(maxElements_) +
                               " elements");
        }
    }

    XmlElement& Child(XmlElement& parent, const char* name, int depth) {
        Count(depth);
        return parent.AddChild(name);
    }

    // Numbers and strings as TMX writes them, true and false as 1 and 0.
    static bool Text(const json& value, std::string& text) {
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_boolean()) {
            text = value.get<bool>() ? "1" : "0";
        } else if (value.is_number()) {
            text = value.dump();
        } else {
            return false;
        }
        return true;
    }

    // Every member that is a plain value becomes an attribute of the same
    // name (TMX's names are JSON's), but those in `skipped`.
    static void Attributes(const json& value, XmlElement& element,
                           std::initializer_list<std::string_view> skipped = {}) {
        for (const auto& [key, member] : value.items()) {
            std::string text;
            if (std::find(skipped.begin(), skipped.end(), key) == skipped.end() &&
                Text(member, text)) {
                element.AddAttribute(key, std::move(text));
            }
        }
    }

    // A member that is text, or nothing: the file's values may be of any kind.
    static std::string String(const json& value, const char* key) {
        const auto found = value.find(key);
        return found != value.end() && found->is_string() ? found->get<std::string>() : "";
    }

    static const json& Array(const json& value, const char* key) {
        static const json kEmpty = json::array();
        const auto found = value.find(key);
        return found != value.end() && found->is_array() ? *found : kEmpty;
    }

    // An object template (.tj): its object, and the tile set its tile is of.
    void Template(const json& value, XmlElement& root, int depth) {
        if (const auto tileset = value.find("tileset");
            tileset != value.end() && tileset->is_object()) {
            Attributes(*tileset, Child(root, "tileset", depth));
        }
        if (const auto object = value.find("object");
            object != value.end() && object->is_object()) {
            Object(*object, Child(root, "object", depth), depth + 1);
        }
    }

    void Map(const json& value, XmlElement& map, int depth) {
        Attributes(value, map);
        for (const json& tileset : Array(value, "tilesets")) {
            if (tileset.is_object()) {
                TileSet(tileset, Child(map, "tileset", depth), depth + 1);
            }
        }
        Layers(value, map, depth);
    }

    void Layers(const json& value, XmlElement& parent, int depth) {
        for (const json& layer : Array(value, "layers")) {
            if (!layer.is_object()) {
                continue;
            }
            const std::string type = String(layer, "type");
            if (type == "tilelayer") {
                TileLayer(layer, Layer(layer, parent, "layer", depth), depth + 1);
            } else if (type == "objectgroup") {
                XmlElement& group = Layer(layer, parent, "objectgroup", depth);
                Attributes(layer, group);
                for (const json& object : Array(layer, "objects")) {
                    if (object.is_object()) {
                        Object(object, Child(group, "object", depth + 1), depth + 2);
                    }
                }
            } else if (type == "imagelayer") {
                XmlElement& imageLayer = Layer(layer, parent, "imagelayer", depth);
                Attributes(layer, imageLayer, {"image", "transparentcolor"});
                Image(layer, "image", imageLayer, depth + 1);
            } else if (type == "group") {
                XmlElement& group = Layer(layer, parent, "group", depth);
                Attributes(layer, group);
                Layers(layer, group, depth + 1);
            }
        }
    }

    // A layer's element. Tiled shows a JSON layer that does not say it is
    // visible, or how opaque it is, as hidden, or as fully transparent.
    XmlElement& Layer(const json& value, XmlElement& parent, const char* name, int depth) {
        XmlElement& layer = Child(parent, name, depth);
        if (!value.contains("visible")) {
            layer.AddAttribute("visible", "0");
        }
        if (!value.contains("opacity")) {
            layer.AddAttribute("opacity", "0");
        }
        return layer;
    }

    // Cells as a list of ids become CSV; as text, they are Base64 as in TMX.
    // An infinite map's layer keeps them in chunks, each stored the same way.
    void TileLayer(const json& value, XmlElement& layer, int depth) {
        Attributes(value, layer, {"data", "encoding", "compression"});
        XmlElement& data = Child(layer, "data", depth);
        const json& chunks = Array(value, "chunks");
        const auto cells = value.find("data");
        const json& first = !chunks.empty() && chunks[0].is_object() && chunks[0].contains("data")
                                ? chunks[0]["data"]
                            : cells != value.end() ? *cells
                                                   : json();
        if (first.is_null()) {
            return;
        }
        data.AddAttribute("encoding", first.is_string() ? "base64" : "csv");
        const std::string compression = String(value, "compression");
        if (first.is_string() && !compression.empty()) {
            data.AddAttribute("compression", compression);
        }
        if (chunks.empty()) {
            Cells(*cells, data);
            return;
        }
        for (const json& chunk : chunks) {
            if (!chunk.is_object()) {
                continue;
            }
            XmlElement& element = Child(data, "chunk", depth + 1);
            Attributes(chunk, element, {"data"});
            if (const auto found = chunk.find("data"); found != chunk.end()) {
                Cells(*found, element);
            }
        }
    }

    // Cells as text (Base64) or as a list of ids (CSV), into an element's text.
    static void Cells(const json& cells, XmlElement& element) {
        if (cells.is_string()) {
            element.AppendText(cells.get<std::string>());
            return;
        }
        std::string csv;
        for (const json& cell : cells.is_array() ? cells : json::array()) {
            std::string text;
            if (!csv.empty()) {
                csv += ',';
            }
            csv += cell.is_number() && Text(cell, text) ? text : "0";
        }
        element.AppendText(csv);
    }

    void Object(const json& value, XmlElement& object, int depth) {
        Attributes(value, object, {"ellipse", "point"});
        for (const char* shape : {"polygon", "polyline"}) {
            if (!value.contains(shape)) {
                continue;
            }
            std::string points;
            for (const json& point : Array(value, shape)) {
                std::string x = "0";
                std::string y = "0";
                if (point.is_object()) {
                    Text(point.value("x", json(0)), x);
                    Text(point.value("y", json(0)), y);
                }
                points += (points.empty() ? "" : " ") + x + "," + y;
            }
            Child(object, shape, depth).AddAttribute("points", points);
        }
        for (const char* shape : {"ellipse", "point"}) {
            if (const auto flag = value.find(shape); flag != value.end() && *flag == true) {
                Child(object, shape, depth);
            }
        }
        if (const auto text = value.find("text"); text != value.end() && text->is_object()) {
            XmlElement& element = Child(object, "text", depth);
            Attributes(*text, element, {"text"});
            element.AppendText(String(*text, "text"));
        }
    }

    // A picture named by `key`, with the size and colour key beside it.
    void Image(const json& value, const char* key, XmlElement& parent, int depth) {
        const auto source = value.find(key);
        if (source == value.end() || !source->is_string()) {
            return;
        }
        XmlElement& image = Child(parent, "image", depth);
        image.AddAttribute("source", source->get<std::string>());
        const std::pair<const char*, const char*> beside[] = {
            {"imagewidth", "width"}, {"imageheight", "height"}, {"transparentcolor", "trans"}};
        for (const auto& [from, to] : beside) {
            std::string text;
            if (value.contains(from) && Text(value[from], text)) {
                image.AddAttribute(to, text);
            }
        }
    }

    void TileSet(const json& value, XmlElement& tileset, int depth) {
        Attributes(value, tileset,
                   {"image", "imagewidth", "imageheight", "transparentcolor", "type"});
        Image(value, "image", tileset, depth);
        if (const auto offset = value.find("tileoffset");
            offset != value.end() && offset->is_object()) {
            Attributes(*offset, Child(tileset, "tileoffset", depth));
        }
        for (const json& tile : Array(value, "tiles")) {
            if (!tile.is_object()) {
                continue;
            }
            XmlElement& element = Child(tileset, "tile", depth);
            Attributes(tile, element, {"image", "imagewidth", "imageheight"});
            Image(tile, "image", element, depth + 1);
            if (tile.contains("animation")) {
                XmlElement& animation = Child(element, "animation", depth + 1);
                for (const json& frame : Array(tile, "animation")) {
                    if (frame.is_object()) {
                        Attributes(frame, Child(animation, "frame", depth + 2));
                    }
                }
            }
        }
    }

    const std::string& what_;
    int maxNesting_;
    std::size_t maxElements_;
    std::size_t elements_ = 0;
};

// Where a byte of the text is, as an editor counts lines and characters.
std::string LineAndColumn(std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    const std::string_view before = text.substr(0, byte);
    const std::size_t lineStart = before.rfind('\n') + 1;  // npos + 1 is 0
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    // Continuation bytes of UTF-8 are no characters of their own.
    const auto column =
        std::count_if(before.begin() + static_cast<std::ptrdiff_t>(lineStart), before.end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) +
        1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Calls `visit` with the place of each character of the JSON text that is
// outside its strings; `visit` may move the place on past what it read, and
// answers whether to go on.
template <typename Visit>
void ForEachOutsideStrings(std::string_view text, const Visit& visit) {
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            i += c == '\\' ? 1 : 0;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (!visit(i)) {
            return;
        }
    }
}

// Where the first number lies that a double cannot hold (the end of the
// text if none does).
std::size_t HugeNumberAt(std::string_view text) {
    std::size_t huge = text.size();
    ForEachOutsideStrings(text, [&](std::size_t& i) {
        if (text[i] != '-' && (text[i] < '0' || text[i] > '9')) {
            return true;
        }
        const std::size_t end = std::min(text.find_first_not_of("+-.0123456789eE", i), text.size());
        if (!std::isfinite(std::strtod(std::string(text.substr(i, end - i)).c_str(), nullptr))) {
            huge = i;
            return false;
        }
        i = end - 1;
        return true;
    });
    return huge;
}

// How deep arrays and objects nest, measured before parsing so that a file
// of brackets cannot make millions of nested values.
int Nesting(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    ForEachOutsideStrings(text, [&](std::size_t& i) {
        if (text[i] == '[' || text[i] == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (text[i] == ']' || text[i] == '}') {
            --depth;
        }
        return true;
    });
    return deepest;
}

}  // namespace

platform::XmlDocument TiledJsonAsTmx(std::string_view text, const std::string& what, int maxNesting,
                                     std::size_t maxElements) {
    // A map's values nest about as deep as its elements would.
    if (Nesting(text) > maxNesting) {
        throw RuntimeError(what + " nests elements more than " + std::to_string(maxNesting) +
                           " deep");
    }
    json value;
    try {
        value = json::parse(text);
    } catch (const json::parse_error& error) {
        // The library's own text quotes the file; where is enough.
        throw RuntimeError(what + " is not well-formed JSON: an error at " +
                           LineAndColumn(text, error.byte > 0 ? error.byte - 1 : 0));
    } catch (const json::exception&) {
        // The only other failure of parsing: a number beyond a double.
        throw RuntimeError(what + " has a number too large to read at " +
                           LineAndColumn(text, HugeNumberAt(text)));
    }
    return platform::XmlDocument(Translation(what, maxNesting, maxElements).Root(value));
}
