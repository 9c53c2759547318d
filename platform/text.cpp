/*
 * Converts between UTF-8 bytes and UTF-16 text, escapes text for printing, turns a byte offset
 * into a line and column, and reads numbers the way the program's text formats write them. All
 * UTF-8 decoding goes through NextUtf8, which returns U+FFFD for bad input and always advances at
 * least one byte, so every loop over it ends. Malformed then separates a U+FFFD written in the
 * input from a bad sequence, which IsUtf8 and Printable need. Encoding back goes one code point at
 * a time through AppendUtf16 or AppendUtf8. The integer readers share ReadLeadingInteger, which
 * saturates instead of overflowing, and ClampToInt narrows its result for the int overloads.
 */
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Serves both char and char16_t text. Each unit is compared as an unsigned code, so bytes of 0x80
// and above, which are negative as signed char, are never skipped as blanks.
template <typename Char>
std::int64_t ReadLeadingInteger(std::basic_string_view<Char> text) {
    std::size_t at = 0;
    while (at < text.size() && static_cast<std::uint32_t>(text[at]) <= 32) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        // Saturates: once value exceeds (kMax - digit) / 10, multiplying would overflow, so it
        // sticks at kMax and later digits keep it there; twenty nines read as kMax.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    // A negative overflow gives -kMax, one above the int64 minimum, so the negation itself never
    // overflows; "  -12px" reads as -12.
    return negative ? -value : value;
}

// With a 32-bit int, LeadingInt("99999999999") is 2147483647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

void AppendUtf16(std::u16string& out, char32_t c) {
    // Code points above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top
    // ten bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

// Emits 1 to 4 bytes by range; U+00E9 becomes 0xC3 0xA9 (0xE9 >> 6 = 3, 0xE9 & 0x3F = 0x29).
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Reads one code point at i and advances i; a bad sequence yields U+FFFD and
// skips one byte so that decoding always makes progress.
char32_t NextUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<std::uint8_t>(s[i]);
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text consumes only its lead byte; each byte left after
    // it is then decoded on its own.
    if (i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(s[i + k]);
        // A non-continuation byte inside a sequence consumes only the lead, so that byte is read
        // again as the start of the next character.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Complete but invalid sequences consume all their bytes and yield one U+FFFD each: the
    // overlong C0 80 (value 0, below the minimum 0x80), the surrogates D800 to DFFF, and values
    // above 0x10FFFF from leads F5 to F7.
    i += length;
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kReplacement;
    }
    return c;
}

// Whether the sequence NextUtf8 read from `start` up to `end` was no
// character, as opposed to a U+FFFD written out.
bool Malformed(std::string_view s, std::size_t start, std::size_t end, char32_t c) {
    // EF BF BD is U+FFFD's own UTF-8, so only that exact input is well formed when the result is
    // U+FFFD.
    return c == kReplacement && s.substr(start, end - start) != "\xEF\xBF\xBD";
}

// Pairs bytes into units in the given order. An odd last byte is dropped, and surrogates are kept
// as they come, paired or not; bytes 41 00 read little-endian give 'A'.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<std::uint8_t>(bytes[i]);
        const auto b = static_cast<std::uint8_t>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // A character of n bytes gives at most n UTF-16 units, and a bad byte gives one, so the byte
    // count bounds the result.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        AppendUtf16(out, NextUtf8(utf8, i));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // Only a high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = U+1F600. Any surrogate left alone becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string TextPosition(std::string_view utf8, std::size_t offset) {
    const std::string_view before = utf8.substr(0, offset);
    const std::size_t lastBreak = before.rfind('\n');
    const std::string_view line =
        lastBreak == std::string_view::npos ? before : before.substr(lastBreak + 1);
    // Continuation bytes of a character are no column of their own.
    const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    });
    return "line " + std::to_string(std::count(before.begin(), before.end(), '\n') + 1) +
           ", column " + std::to_string(columns + 1);
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Stops at the first malformed sequence; an empty text counts as UTF-8.
        const std::size_t start = i;
        const char32_t c = NextUtf8(bytes, i);
        if (Malformed(bytes, start, i, c)) {
            return false;
        }
    }
    return true;
}

std::string Printable(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Only the two low hex digits are written, so value must be below 256.
    const auto escape = [](std::string& out, const char* prefix, unsigned value) {
        out += prefix;
        out.push_back(kHex[value >> 4]);
        out.push_back(kHex[value & 15]);
    };
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t c = NextUtf8(utf8, i);
        // A bad sequence escapes each of its bytes, so a lone FF byte prints as \xFF; a real
        // U+FFFD is copied as it is.
        if (Malformed(utf8, start, i, c)) {
            for (const char byte : utf8.substr(start, i - start)) {
                escape(out, "\\x", static_cast<std::uint8_t>(byte));
            }
        } else if (c < 0x20 || c == 0x7F) {
            escape(out, "\\x", static_cast<unsigned>(c));
        } else if (c >= 0x80 && c < 0xA0) {
            escape(out, "\\u00", static_cast<unsigned>(c));
        } else if (c == U'\\') {
            out += "\\\\";
        } else {
            // Everything else is copied as its original bytes.
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}

std::string Printable(std::u16string_view text) {
    // Lone surrogates become U+FFFD in the conversion, so the UTF-8 pass finds nothing malformed.
    return Printable(Utf16ToUtf8(text));
}

std::u16string DecodeText(std::string_view bytes) {
    // The UTF-8 mark is tested first; the two UTF-16 marks differ in their first byte, so their
    // order does not matter.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return Utf8ToUtf16(bytes.substr(3));
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return DecodeUtf16(bytes.substr(2), false);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return DecodeUtf16(bytes.substr(2), true);
    }
    return Utf8ToUtf16(bytes);
}

}  // namespace platform

namespace platform {

std::u16string_view TrimBlanks(std::u16string_view text) {
    // Every code from 0 to 32 counts, so control characters at either end are removed too.
    while (!text.empty() && text.front() <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

std::int64_t LeadingInteger(std::string_view text) {
    return ReadLeadingInteger(text);
}

int LeadingInt(std::string_view text) {
    return ClampToInt(ReadLeadingInteger(text));
}

int LeadingInt(std::u16string_view text) {
    return ClampToInt(ReadLeadingInteger(text));
}

std::size_t DecimalLength(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at - from;
    };
    // "12.5e3x" has mantissa digits 1, 2 and 5 and ends at 6 after the exponent. "1e" and "1e+"
    // end at 1, since an exponent needs a digit. ".5" and "1." are 2; "." and "+1" are 0.
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return 0;
    }
    const std::size_t end = at;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (digits() > 0) {
            return at;
        }
    }
    return end;
}

std::optional<float> DecimalFloat(std::string_view text) {
    // One leading minus is allowed. "-" alone leaves an empty number, and "--1" leaves "-1", which
    // DecimalLength rejects.
    const std::string_view number = text.starts_with('-') ? text.substr(1) : text;
    if (number.empty() || DecimalLength(number) != number.size()) {
        return std::nullopt;
    }
    // Checked to be a plain decimal, which strtof reads as from_chars would:
    // the program never leaves the "C" locale.
    const std::string copy(text);
    // strtof sets errno only on a range error and never resets it, so errno is cleared first.
    errno = 0;
    const float value = std::strtof(copy.c_str(), nullptr);
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

std::u16string DecimalText(long long value) {
    // to_string yields only ASCII digits and '-', so widening each byte keeps its character.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace platform
