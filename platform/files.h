#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Picks "./data/" when the working directory has one, otherwise the "data"
// folder beside the executable, so the game starts from anywhere.
std::filesystem::path FindDataDirectory(const std::filesystem::path& executable);

// A relative name is looked up in the installed device's data directory. A
// name that begins with "/" or "./", or that has a scheme ("name://"), is
// used unchanged.
std::string AssetPath(std::string_view name);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// The whole text of an asset, decoded as DecodeText does; empty when missing.
std::u16string LoadText(std::string_view assetName);

}  // namespace platform
