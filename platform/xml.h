#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One element of a parsed XML document: its name, its attributes, the text
// directly inside it and its child elements, in document order. Every
// string is UTF-8 with the entities already replaced.
class XmlElement {
  public:
    explicit XmlElement(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // The first child element of that name; null when there is none.
    const XmlElement* Child(std::string_view name) const;
    // The child elements of that name, in document order.
    std::vector<const XmlElement*> Children(std::string_view name) const;
    // Every child element, in document order.
    std::vector<const XmlElement*> Children() const;
    bool HasAttribute(std::string_view name) const;
    // The value of the attribute, or `fallback` when the element has none of that name.
    std::string_view Attribute(std::string_view name, std::string_view fallback = {}) const;
    // The text and CDATA directly inside the element, joined, without the
    // white space around them.
    std::string_view Text() const;

    // For the parsers that build the tree.
    void AddAttribute(std::string name, std::string value);
    void AppendText(std::string_view text) { text_ += text; }
    XmlElement& AddChild(std::string name);

  private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::string text_;
    std::vector<XmlElement> children_;
};

// A whole parsed document. Parsing is the build's own: pugixml in the
// programs for the desktop, the browser's parser in the web build; both give
// the same tree.
class XmlDocument {
  public:
    // Deeper documents are refused: nothing real nests so deep, and the tree
    // is built and freed recursively.
    static constexpr int kMaxDepth = 512;

    // Parses UTF-8 text. Nothing when it is not well-formed XML, has no
    // element or nests too deep; `reason` then says what is wrong and where.
    static std::optional<XmlDocument> Parse(std::string_view text, std::string& reason);

    explicit XmlDocument(XmlElement root) : root_(std::move(root)) {}
    const XmlElement& Root() const { return root_; }

  private:
    XmlElement root_;
};

}  // namespace platform
