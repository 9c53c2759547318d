// XML parsing in the browser, by its own DOMParser: no parser of ours or of
// a third party in the program. The document is walked in JavaScript and
// handed over as a flat list of records, which is read back into the tree.

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/xml.h"

namespace platform {
namespace {

// Records: a kind byte, then strings as a 32-bit little-endian byte count
// and UTF-8 bytes. An element's records are its name, its attributes (name
// and value), its text and child elements in order, and a close record.
enum Record : std::uint8_t { kError = 0, kOpen = 1, kAttribute = 2, kText = 3, kClose = 4 };

// Parses the text and answers the records in memory the caller frees, and
// their size; on failure a single error record with the browser's words.
EM_JS(std::uint8_t*, ParseWithBrowser, (const char* text, int length, int maxDepth, int* size), {
    var encoder = new TextEncoder();
    var parts = [];
    var total = 0;
    function kind(value) {
        parts.push(new Uint8Array([value]));
        total += 1;
    }
    function string(value) {
        var bytes = encoder.encode(value);
        var count = new Uint8Array(4);
        new DataView(count.buffer).setUint32(0, bytes.length, true);
        parts.push(count, bytes);
        total += 4 + bytes.length;
    }
    function fail(message) {
        parts = [];
        total = 0;
        kind(0);
        string(message);
    }
    var source = UTF8ToString(text, length);
    var document = new DOMParser().parseFromString(source, 'application/xml');
    // Browsers report an error as an element of their own namespace in the
    // document (Chromium: inside the root, with the message in a div).
    var errors = Array.prototype.filter.call(
        document.getElementsByTagName('parsererror'),
        function(element) { return element.namespaceURI; });
    if (errors.length > 0) {
        var where = errors[0].querySelector('div') || errors[0];
        fail(where.textContent.split('\n')[0].trim());
    } else {
        // An explicit stack: the depth of a document is not the page's to choose.
        var stack = [ {node : document.documentElement, depth : 1} ];
        while (stack.length > 0) {
            var item = stack.pop();
            if (item.close) {
                kind(4);
                continue;
            }
            var node = item.node;
            if (node.nodeType == = Node.TEXT_NODE || node.nodeType == = Node.CDATA_SECTION_NODE) {
                kind(3);
                string(node.data);
                continue;
            }
            if (item.depth > maxDepth) {
                fail('elements are nested more than ' + maxDepth + ' deep');
                break;
            }
            kind(1);
            string(node.tagName);
            for (var i = 0; i < node.attributes.length; ++i) {
                kind(2);
                string(node.attributes[i].name);
                string(node.attributes[i].value);
            }
            stack.push({close : true});
            for (var j = node.childNodes.length - 1; j >= 0; --j) {
                var child = node.childNodes[j];
                if (child.nodeType == = Node.ELEMENT_NODE || child.nodeType ==
                    = Node.TEXT_NODE || child.nodeType == = Node.CDATA_SECTION_NODE) {
                    stack.push({node : child, depth : item.depth + 1});
                }
            }
        }
    }
    var records = _malloc(total);
    var at = records;
    parts.forEach(function(part) {
        HEAPU8.set(part, at);
        at += part.length;
    });
    HEAP32[size >> 2] = total;
    return records;
});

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
        ParseWithBrowser(text.data(), static_cast<int>(text.size()), kMaxDepth, &size), &std::free);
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
