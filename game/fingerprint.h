#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A 64-bit FNV-1a fingerprint of whatever is added to it, in order.
class Fingerprint {
  public:
    void Add(std::string_view bytes);
    void Add(std::u16string_view text);
    // The exact bits, so that values that print alike still tell apart.
    void Add(float value);
    void Add(int value);
    // 16 hexadecimal digits.
    std::string Hex() const;

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// The fingerprint of the data that decide a game: the city map, and the
// accusation button's pictures, whose size is where a click lands. A replay
// is refused on other data. Pictures and sounds that only show or play are
// left out, so that redrawing them keeps the replays.
std::string GameDataFingerprint(const std::filesystem::path& dataDirectory);
