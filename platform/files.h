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

// What an outside file of each kind may hold at most, so that reading one
// whole never costs more than this (a player may name any file).
inline constexpr std::size_t kMaxPictureFileBytes = 64 << 20;  // a 4096 x 4096 picture, raw
inline constexpr std::size_t kMaxSoundFileBytes = 64 << 20;
inline constexpr std::size_t kMaxTextFileBytes = 16 << 20;  // fonts, replays, assets' text

// The whole file, or nothing when it cannot be read (a directory in its place
// included) or holds more than `maxBytes`, which is refused before any of it
// is read; `reason` then says why, as the system words it. Every file from
// outside the program is read through this.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& reason,
                                    std::size_t maxBytes);

// The file a symbolic link (or a chain of them) finally names, so that a file
// kept elsewhere through a link is written there and the link stays;
// `file` itself when it is no link, or when the chain cannot be followed
// (a loop), which is then left for reading or writing to report. Resolved
// afresh each time: the link may have been changed meanwhile.
std::filesystem::path LinkTarget(const std::filesystem::path& file);

// Whether ReplaceFile can put a file where `file` leads through its links:
// to a regular file or to nothing yet, in a folder that exists. False with
// the reason otherwise (a pipe, a device or a folder in its place).
bool CanReplace(const std::filesystem::path& file, std::string& reason);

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
