/*
 * Lookups and building steps for the parsed XML tree, which both parsers fill through AddChild,
 * AddAttribute and AppendText. Every lookup scans attributes or children in the order they were
 * added, so Child and Attribute return the first match. The pointers and views they return point
 * into this element's vectors and strings, so they hold only while nothing more is added to it.
 */
#include "platform/xml.h"

#include <algorithm>

namespace platform {

const XmlElement* XmlElement::Child(std::string_view name) const {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [&](const XmlElement& child) { return child.name_ == name; });
    return found == children_.end() ? nullptr : &*found;
}

std::vector<const XmlElement*> XmlElement::Children(std::string_view name) const {
    std::vector<const XmlElement*> named;
    for (const XmlElement& child : children_) {
        if (child.name_ == name) {
            named.push_back(&child);
        }
    }
    return named;
}

std::vector<const XmlElement*> XmlElement::Children() const {
    std::vector<const XmlElement*> all;
    for (const XmlElement& child : children_) {
        all.push_back(&child);
    }
    return all;
}

bool XmlElement::HasAttribute(std::string_view name) const {
    return std::any_of(attributes_.begin(), attributes_.end(),
                       [&](const auto& attribute) { return attribute.first == name; });
}

// With duplicate names, the attribute added first wins; the returned view points into the stored
// value.
std::string_view XmlElement::Attribute(std::string_view name, std::string_view fallback) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) {
            return value;
        }
    }
    return fallback;
}

std::string_view XmlElement::Text() const {
    // White space as XML counts it.
    constexpr std::string_view kSpace = " \t\r\n";
    // For a text_ of "\n  abc \n", first is 3 and last is 5, so the view is substr(3, 3) = "abc".
    // Text made only of white space returns an empty view before last is ever looked for.
    const auto first = text_.find_first_not_of(kSpace);
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text_.find_last_not_of(kSpace);
    return std::string_view(text_).substr(first, last - first + 1);
}

void XmlElement::AddAttribute(std::string name, std::string value) {
    attributes_.emplace_back(std::move(name), std::move(value));
}

XmlElement& XmlElement::AddChild(std::string name) {
    // emplace_back returns the new last child, which the parser fills next; the reference holds
    // until this element gets another child.
    return children_.emplace_back(std::move(name));
}

}  // namespace platform
