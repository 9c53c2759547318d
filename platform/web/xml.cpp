// XML parsing in the browser, by its own DOMParser: no parser of ours or of
// a third party in the program. The document is walked in JavaScript
// (library.js) and handed over as a flat list of records, which is read
// back into the tree.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/xml.h"

// In library.js.
extern "C" std::uint8_t* brackenfold_parse_xml(const char* text, int length, int maxDepth,
                                               int* size);

namespace platform {
namespace {

// Records: a kind byte, then strings as a 32-bit little-endian byte count
// and UTF-8 bytes. An element's records are its name, its attributes (name
// and value), its text and child elements in order, and a close record.
enum Record : std::uint8_t { kError = 0, kOpen = 1, kAttribute = 2, kText = 3, kClose = 4 };

class Records {
  public:
    Records(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t Kind() { return data_[at_++]; }
    std::string String() {
        std::uint32_t length = 0;
        std::memcpy(&length, data_ + at_, sizeof length);
        std::string value(reinterpret_cast<const char*>(data_ + at_ + sizeof length), length);
        at_ += sizeof length + length;
        return value;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Fills `element` (whose open record and name are read) up to its close record.
void ReadElement(Records& records, XmlElement& element) {
    while (!records.AtEnd()) {
        switch (records.Kind()) {
            case kOpen: {
                std::string name = records.String();
                ReadElement(records, element.AddChild(std::move(name)));
                break;
            }
            case kAttribute: {
                std::string name = records.String();
                element.AddAttribute(std::move(name), records.String());
                break;
            }
            case kText: element.AppendText(records.String()); break;
            default: return;
        }
    }
}

}  // namespace

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string& reason) {
    int size = 0;
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> data(
        brackenfold_parse_xml(text.data(), static_cast<int>(text.size()), kMaxDepth, &size),
        &std::free);
    Records records(data.get(), static_cast<std::size_t>(size));
    if (records.Kind() == kError) {
        reason = records.String();
        return std::nullopt;
    }
    XmlDocument document{XmlElement(records.String())};
    ReadElement(records, document.root_);
    return document;
}

}  // namespace platform
