#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/text.h"

namespace fuzz {

// An error a reader raises is printed as one line of a terminal: no line
// break and no other control character may be in it, whatever the file said.
inline bool IsOneSafeLine(std::string_view message) {
    return std::none_of(message.begin(), message.end(),
                        [](char c) { return (c >= 0 && c < ' ') || c == '\x7F'; });
}

// And what it quotes went through platform::Printable: valid UTF-8, without
// the C1 controls (U+0080 to U+009F) some terminals act on either.
inline bool IsPrintableLine(std::string_view message) {
    if (!IsOneSafeLine(message) || !platform::IsUtf8(message)) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < message.size(); ++i) {
        const auto next = static_cast<unsigned char>(message[i + 1]);
        if (message[i] == '\xC2' && next >= 0x80 && next <= 0x9F) {
            return false;
        }
    }
    return true;
}

}  // namespace fuzz
