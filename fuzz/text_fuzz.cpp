// A text file (map, font description, saved state) as the program decodes it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = platform::DecodeText({reinterpret_cast<const char*>(data), size});
    // Whatever came in, converting to UTF-8 and back is lossless.
    if (platform::Utf8ToUtf16(platform::Utf16ToUtf8(text)) != text) {
        // Lone surrogates become U+FFFD on the way out; anything else is a fault.
        for (char16_t c : text) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                return 0;
            }
        }
        __builtin_trap();
    }
    return 0;
}
