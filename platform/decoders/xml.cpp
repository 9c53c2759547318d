// XML parsing for the programs that run on the desktop, through pugixml.

#include <pugixml.hpp>

#include "platform/xml.h"

namespace platform {
namespace {

void Copy(pugi::xml_node from, XmlElement& to) {
    for (const pugi::xml_attribute attribute : from.attributes()) {
        to.AddAttribute(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node node : from.children()) {
        switch (node.type()) {
            case pugi::node_element: Copy(node, to.AddChild(node.name())); break;
            case pugi::node_pcdata:
            case pugi::node_cdata: to.AppendText(node.value()); break;
            default: break;
        }
    }
}

}  // namespace

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string& reason) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        reason = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    XmlDocument result{XmlElement(root.name())};
    Copy(root, result.root_);
    return result;
}

}  // namespace platform
