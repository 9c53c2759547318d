#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The program's text is UTF-16; these convert at the edges (file names,
// files, standard output). Malformed input becomes U+FFFD, never an error.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Where byte `offset` of a UTF-8 text is, as an editor counts: "line L,
// column C", both from 1, a column being one character however many bytes
// it takes.
std::string TextPosition(std::string_view utf8, std::size_t offset);

// Whether the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// A name from a file or a path as it may be printed on a terminal: control
// characters (C0, DEL and C1), bytes that are not UTF-8, and the backslash
// that introduces the escapes are written as \xHH or \u00HH escapes and
// "\\", so that no name can move the cursor, retitle the window or forge a
// line of output.
std::string Printable(std::string_view utf8);
std::string Printable(std::u16string_view text);

// Decodes a whole text file: a UTF-8, UTF-16LE or UTF-16BE byte-order mark
// selects the encoding and is dropped; without one the bytes are UTF-8.
std::u16string DecodeText(std::string_view bytes);

}  // namespace platform

namespace platform {

// Without the leading and trailing characters of code 32 and below (blanks,
// tabs, line ends), as the program's text formats strip them.
std::u16string_view TrimBlanks(std::u16string_view text);

// The leading integer of a text, as every text format of the program reads
// its numbers: characters of code 32 and below and one sign may come first,
// then the decimal digits up to the first other character. Text without
// digits reads as 0, and a number beyond the result's range as the nearest
// value the result holds.
std::int64_t LeadingInteger(std::string_view text);
int LeadingInt(std::string_view text);
int LeadingInt(std::u16string_view text);

// The length of the unsigned decimal number at the start of a text: digits
// with an optional fraction (at least one digit in all), then an optional
// exponent ("e", a sign, digits); 0 when the text does not start with one.
std::size_t DecimalLength(std::string_view text);
// A whole text that is such a number, with an optional minus before it, as a
// float (rounded once, as from_chars reads it, which not every standard
// library has for floats); nothing for any other text or a number beyond a
// float's range.
std::optional<float> DecimalFloat(std::string_view text);

// An integer in decimal, with a minus sign when negative.
std::u16string DecimalText(long long value);

}  // namespace platform
