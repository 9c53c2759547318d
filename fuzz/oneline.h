#pragma once

#include <algorithm>
#include <string_view>

namespace fuzz {

// An error a reader raises is printed as one line of a terminal: no line
// break and no other control character may be in it, whatever the file said.
inline bool IsOneSafeLine(std::string_view message) {
    return std::none_of(message.begin(), message.end(),
                        [](char c) { return (c >= 0 && c < ' ') || c == '\x7F'; });
}

}  // namespace fuzz
