// Base64 text of a map layer, any UTF-16 code units: the decoded length
// follows the rule of kept characters and fill, whatever the text holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/mapfilereader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    std::size_t kept = 0;
    std::size_t fill = 0;
    for (char16_t c : text) {
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                            (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
        kept += letter || c == u'=';
        fill += c == u'=';
    }
    std::size_t expected = kept / 4 * 3;
    if (kept % 4 == 0) {
        expected -= std::min(fill, expected);
    } else if (fill == 0) {
        expected += kept % 4 - 1;
    }
    if (DecodeBase64(text).size() != expected) {
        __builtin_trap();
    }
    return 0;
}
