/*
 * Holds the table of XML and inflate cases shared by the builds and runs each against
 * platform::XmlDocument::Parse or platform::Inflate, turning every mismatch into one line of text.
 * XML cases name facts with a small path language that Read walks from the root; a case with no
 * facts must be refused with a reason. Inflate cases give packed bytes, a packing and an output
 * limit, and either the bytes expected or none for a refusal. Both runners reset and then fill the
 * case count they are given.
 */
#include "readercases.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/inflate.h"
#include "platform/xml.h"

namespace platform_test {
namespace {

using platform::XmlElement;

// Reads one fact of a document: a path of child names from the root, each
// optionally indexed ("layer[1]"), then "=" for the element's name, "#" for
// its text, "@name" or "@name|fallback" for an attribute, "?name" for
// whether it has the attribute, or "*name" for how many children have that
// name, or "%" for the names of all its children in order. A path that leads
// nowhere reads "(none)".
std::string Read(const XmlElement& root, std::string_view path) {
    // Each step before a slash moves to a child; whatever follows the last slash is the fact to
    // read.
    const XmlElement* element = &root;
    while (true) {
        const auto slash = path.find('/');
        if (slash == std::string_view::npos) {
            break;
        }
        std::string_view step = path.substr(0, slash);
        path.remove_prefix(slash + 1);
        std::size_t index = 0;
        if (const auto open = step.find('['); open != std::string_view::npos) {
            // stoul stops at the closing bracket, so "layer[1]" gives 1; a step without brackets
            // takes the first child of that name.
            index = std::stoul(std::string(step.substr(open + 1)));
            step = step.substr(0, open);
        }
        const auto children = element->Children(step);
        // An index past the matching children, or no child of that name at all, ends the read with
        // (none).
        if (index >= children.size()) {
            return "(none)";
        }
        element = children[index];
    }
    // An empty fact, as in "layer/" or "", reads the element's name.
    const char kind = path.empty() ? '=' : path[0];
    const std::string_view name = path.empty() ? path : path.substr(1);
    switch (kind) {
        case '=': return element->Name();
        case '#': return std::string(element->Text());
        case '?': return element->HasAttribute(name) ? "yes" : "no";
        case '*': return std::to_string(element->Children(name).size());
        case '%': {
            std::string names;
            for (const XmlElement* child : element->Children()) {
                names += (names.empty() ? "" : ",") + child->Name();
            }
            return names;
        }
        // Any other first character, '@' among them, falls through to the attribute read below.
        default: break;
    }
    const auto bar = name.find('|');
    if (bar == std::string_view::npos) {
        return std::string(element->Attribute(name));
    }
    // The text after the bar is the fallback; the cases show it is used only for an absent
    // attribute, not an empty one.
    return std::string(element->Attribute(name.substr(0, bar), name.substr(bar + 1)));
}

struct XmlCase {
    const char* what;
    std::string text;
    // Each fact's path and the value it must read; none for a document that must be refused.
    std::vector<std::pair<const char*, const char*>> facts;
};

// Elements called "g" inside each other, `depth` levels in all.
std::string Nested(int depth) {
    // Opens every level before closing any, so Nested(2) is <g><g></g></g>.
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<g>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</g>";
    }
    return text;
}

const std::vector<XmlCase>& XmlCases() {
    // Built once on the first call and kept for the rest of the run.
    static const std::vector<XmlCase> cases = {
        {"attributes, entities and fallbacks",
         R"(<map version="1.10" name="a &amp; b &lt;c&gt; &quot;d&quot;" empty=""><layer/></map>)",
         {{"", "map"},
          {"@version", "1.10"},
          {"@name", "a & b <c> \"d\""},
          {"?empty", "yes"},
          {"@empty|7", ""},
          {"?absent", "no"},
          {"@absent", ""},
          {"@absent|7", "7"},
          {"layer/", "layer"}}},
        {"children by name, in order",
         R"(<m><a n="1"/><b/><a n="2"><a n="3"/></a><A n="4"/></m>)",
         {{"*a", "2"},
          {"*b", "1"},
          {"%", "a,b,a,A"},
          {"b/%", ""},
          {"*c", "0"},
          {"a/@n", "1"},
          {"a[1]/@n", "2"},
          {"a[1]/a/@n", "3"},
          {"a[2]/@n", "(none)"},
          {"A/@n", "4"},
          {"b/a/@n", "(none)"}}},
        {"text joined with CDATA, trimmed, without the children's",
         "<d>\r\n  1,2,\r\n  <![CDATA[3,<4>]]>\n <!-- no --><x> inner </x> 5 \n</d>",
         {{"#", "1,2,\n  3,<4>\n  5"}, {"x/#", "inner"}, {"x/*y", "0"}}},
        {"character references and UTF-8",
         "<t a=\"&#233;&#x263A;\">caf&#xE9; \xE2\x98\x95</t>",
         {{"@a", "\xC3\xA9\xE2\x98\xBA"}, {"#", "caf\xC3\xA9 \xE2\x98\x95"}}},
        {"declaration, comments and doctype before the root",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n<!DOCTYPE map>\n"
         "<map orientation=\"orthogonal\"/>\n",
         {{"", "map"}, {"@orientation", "orthogonal"}}},
        {"empty", "", {}},
        {"only white space", " \n\t ", {}},
        {"only text", "just a clue", {}},
        {"not closed", "<map><layer>", {}},
        {"closed by another", "<map></layer>", {}},
        {"attribute without quotes", "<map width=4/>", {}},
        {"nested too deep", Nested(platform::XmlDocument::kMaxDepth + 1), {}},
        {"nested as deep as allowed",
         Nested(platform::XmlDocument::kMaxDepth),
         {{"", "g"}, {"*g", "1"}}},
    };
    return cases;
}

// The text every inflate case unpacks, whole or in part.
constexpr std::string_view kClue = "clue, clue, clue: the villain wears a hat";

// The clue compressed by Python's zlib and gzip modules (level 9, gzip's time 0).
constexpr char kZlibBytes[] =
    "\x78\xda\x4b\xce\x29\x4d\xd5\x51\x48\x86\x93\x56\x0a\x25\x19\xa9\x0a\x65"
    "\x99\x39\x39\x89\x99\x79\x0a\xe5\xa9\x89\x45\xc5\x0a\x89\x0a\x19\x89\x25"
    "\x00\x2b\x0c\x0e\x5e";
constexpr char kGzipBytes[] =
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x4b\xce\x29\x4d\xd5\x51\x48\x86\x93\x56\x0a\x25"
    "\x19\xa9\x0a\x65\x99\x39\x39\x89\x99\x79\x0a\xe5\xa9\x89\x45\xc5\x0a\x89\x0a\x19\x89\x25"
    "\x00\x2e\xcc\x5e\x24\x29\x00\x00\x00";
// Without the literals' terminating zero.
const std::string kZlibClue(kZlibBytes, sizeof kZlibBytes - 1);
// Built from pointer and length, so zero bytes inside the packed data are kept as well.
const std::string kGzipClue(kGzipBytes, sizeof kGzipBytes - 1);

struct InflateCase {
    const char* what;
    std::string packed;
    platform::Packing packing;
    // The most bytes Inflate may give; longer output is cut here rather than refused, as the case
    // cut at 10 bytes expects.
    std::size_t limit;
    // What comes out; none for data that must be refused.
    std::optional<std::string_view> out;
};

}  // namespace

// For a case that must be refused, an accepted document or an empty reason is a failure; otherwise
// every fact is read and compared.
std::vector<std::string> XmlFailures(int& cases) {
    std::vector<std::string> failures;
    cases = 0;
    for (const XmlCase& c : XmlCases()) {
        ++cases;
        std::string reason;
        const auto document = platform::XmlDocument::Parse(c.text, reason);
        // No facts marks a document that must be refused.
        if (c.facts.empty()) {
            if (document) {
                failures.push_back(std::string(c.what) + ": not refused, the root is \"" +
                                   document->Root().Name() + "\"");
            } else if (reason.empty()) {
                failures.push_back(std::string(c.what) + ": refused without a reason");
            }
            continue;
        }
        if (!document) {
            failures.push_back(std::string(c.what) + ": refused: " + reason);
            continue;
        }
        for (const auto& [path, expected] : c.facts) {
            const std::string got = Read(document->Root(), path);
            if (got != expected) {
                failures.push_back(std::string(c.what) + ": " + path + " reads \"" + got +
                                   "\", not \"" + expected + "\"");
            }
        }
    }
    return failures;
}

std::vector<std::string> InflateFailures(int& cases) {
    using platform::Packing;
    // The limit cases show output stopping at the limit, and a limit of 0 giving empty output even
    // from garbage.
    const InflateCase table[] = {
        {"zlib", kZlibClue, Packing::kZlib, 100, kClue},
        {"gzip", kGzipClue, Packing::kGzip, 100, kClue},
        {"exactly the limit", kZlibClue, Packing::kZlib, kClue.size(), kClue},
        {"cut at the limit", kZlibClue, Packing::kZlib, 10, kClue.substr(0, 10)},
        {"nothing wanted", "garbage", Packing::kZlib, 0, ""},
        {"stream cut short", kZlibClue.substr(0, 20), Packing::kZlib, 100, std::nullopt},
        {"gzip read as zlib", kGzipClue, Packing::kZlib, 100, std::nullopt},
        {"zlib read as gzip", kZlibClue, Packing::kGzip, 100, std::nullopt},
        {"not compressed", "clue, clue", Packing::kZlib, 100, std::nullopt},
        {"empty", "", Packing::kGzip, 100, std::nullopt},
    };
    std::vector<std::string> failures;
    cases = 0;
    for (const InflateCase& c : table) {
        ++cases;
        std::string reason;
        // Views the string's bytes as unsigned bytes without copying them.
        const std::span<const std::uint8_t> packed(
            reinterpret_cast<const std::uint8_t*>(c.packed.data()), c.packed.size());
        const auto out = platform::Inflate(packed, c.packing, c.limit, reason);
        if (!c.out) {
            if (out) {
                failures.push_back(std::string(c.what) + ": not refused");
            } else if (reason.empty()) {
                failures.push_back(std::string(c.what) + ": refused without a reason");
            }
        } else if (!out) {
            failures.push_back(std::string(c.what) + ": refused: " + reason);
        } else if (std::string_view(reinterpret_cast<const char*>(out->data()), out->size()) !=
                   *c.out) {
            failures.push_back(std::string(c.what) + ": wrong bytes");
        }
    }
    return failures;
}

}  // namespace platform_test
