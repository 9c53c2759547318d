#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The program's text is UTF-16; these convert at the edges (file names,
// files, standard output). Malformed input becomes U+FFFD, never an error.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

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

// An integer in decimal, with a minus sign when negative.
std::u16string DecimalText(long long value);

}  // namespace platform
