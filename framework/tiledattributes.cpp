/*
 * Reads Tiled's numeric and colour attribute text. Each UTF-8 character is first cut to its low
 * byte. Integers then go to the platform's leading-number parsers, and floats are parsed here
 * after skipping white space and a sign. Colours are read hex digit by digit.
 */
#include "framework/tiledattributes.h"

#include "platform/text.h"

namespace {

// The low byte of each character of UTF-8 text, in one pass.
std::string LowBytes(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Keeps the lead byte's payload bits, for example 0x3F >> 1 = 0x1F for a two-byte
        // character. The loop below stops at the end of the text.
        std::uint32_t code = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        // For example, U+0131 (bytes 0xC4 0xB1) gives code 0x131, whose low byte 0x31 is the digit
        // 1.
        bytes.push_back(static_cast<char>(code & 0xFF));
        i += length;
    }
    return bytes;
}

bool IsSpace(char c) {
    // Space, plus tab through carriage return (codes 9 to 13).
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::int64_t TiledInteger(std::string_view utf8) {
    return platform::LeadingInteger(LowBytes(utf8));
}

int TiledInt(std::string_view utf8) {
    return platform::LeadingInt(LowBytes(utf8));
}

float TiledFloat(std::string_view utf8) {
    const std::string bytes = LowBytes(utf8);
    std::string_view rest(bytes);
    while (!rest.empty() && IsSpace(rest.front())) {
        rest.remove_prefix(1);
    }
    bool negative = false;
    // The sign is stripped here and applied to the parsed magnitude.
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // Out of a float's range reads 0, as no number does.
    const float value =
        platform::DecimalFloat(rest.substr(0, platform::DecimalLength(rest))).value_or(0);
    return negative ? -value : value;
}

std::u16string TiledAttributes::Text(std::string_view name) const {
    return platform::Utf8ToUtf16(Raw(name));
}

std::optional<std::uint32_t> TiledColor(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    // The length is checked after the optional '#', so "#FFF" and "FFFFFFF" both give nothing.
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // Six digits gain alpha 0xFF: "#336699" gives 0xFF336699. Eight digits keep their own alpha.
    return text.size() == 6 ? value | 0xFF000000u : value;
}
