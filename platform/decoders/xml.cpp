// XML parsing for the programs that run on the desktop, through pugixml.

#include <pugixml.hpp>

#include "platform/text.h"
#include "platform/xml.h"

namespace platform {
namespace {

// False when the element nests deeper than `depth` levels more.
bool Copy(pugi::xml_node from, XmlElement& to, int depth) {
    // Each call uses one level, the root's included: with depth 2 the root and its children are
    // copied, and a grandchild gets 0 and fails.
    if (depth <= 0) {
        return false;
    }
    for (const pugi::xml_attribute attribute : from.attributes()) {
        to.AddAttribute(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node node : from.children()) {
        // Only elements recurse. Text and CDATA join the current element's text even when children
        // split them, and comments and other node kinds are dropped.
        switch (node.type()) {
            case pugi::node_element:
                // A failure anywhere unwinds every level, so Parse rejects the whole document
                // rather than keeping a truncated tree.
                if (!Copy(node, to.AddChild(node.name()), depth - 1)) {
                    return false;
                }
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata: to.AppendText(node.value()); break;
            default: break;
        }
    }
    return true;
}

}  // namespace

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string& reason) {
    pugi::xml_document document;
    // parse_ws_pcdata keeps whitespace-only text nodes, so spaces between elements reach
    // AppendText too.
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        reason = std::string(parsed.description()) + " at " +
                 TextPosition(text, static_cast<std::size_t>(parsed.offset));
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    XmlDocument result{XmlElement(root.name())};
    if (!Copy(root, result.root_, kMaxDepth)) {
        reason = "elements are nested more than " + std::to_string(kMaxDepth) + " deep";
        return std::nullopt;
    }
    return result;
}

}  // namespace platform
