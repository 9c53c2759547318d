#pragma once

#include <filesystem>
#include <string>

// The fingerprint of the data that decide a game, as 16 hexadecimal digits:
// the city map, and the accusation button's pictures, whose size is where a
// click lands. A replay is refused on other data. Pictures and sounds that
// only show or play are left out, so that redrawing them keeps the replays.
std::string GameDataFingerprint(const std::filesystem::path& dataDirectory);
