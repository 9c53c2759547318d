#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The data directory: `named` when given (a folder the player chose, tried
// alone), otherwise the game's own: the "data" folder beside the executable
// (a build tree), otherwise `installedData` taken relative to the
// executable's folder (an installed game, e.g. "../share/brackenfold/data"),
// so the game starts from anywhere. A "data" folder in the working directory
// is never taken: it may be anybody's. When none exists, answers nothing and
// sets `reason` to one line naming every place looked.
std::optional<std::filesystem::path> FindDataDirectory(
    const std::optional<std::filesystem::path>& named, const std::filesystem::path& executable,
    const std::filesystem::path& installedData, std::string& reason);

// A relative name is looked up in the installed device's data directory. A
// name that begins with "/" or "./", or that has a scheme ("name://"), is
// used unchanged.
std::string AssetPath(std::string_view name);

// The whole file, or nothing when it cannot be read (a directory in its place
// included) or holds more than `maxBytes`; `reason` then says why, as the
// system words it.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& reason,
                                    std::size_t maxBytes = std::string().max_size());

// Replaces `file` with `bytes` atomically and durably: a temporary file of
// this write beside it (left-overs of killed writes are swept first), flushed
// to disk, renamed over the file, then the folder flushed. The new file keeps
// the old one's permissions (a first one is the user's alone). False with
// the system's reason on failure; the old file then stays as it was.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& reason);

// The system's words for an error number, starting in lower case so that they
// read well after a colon.
std::string SystemReason(int error);

// The whole text of an asset, decoded as DecodeText does; empty when missing.
std::u16string LoadText(std::string_view assetName);

}  // namespace platform
