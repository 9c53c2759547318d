#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/device.h"
#include "platform/text.h"

namespace platform {
namespace {

bool HasScheme(std::string_view name) {
    const auto colon = name.find("://");
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (char c : name.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> FindDataDirectory(
    const std::optional<std::filesystem::path>& named, const std::filesystem::path& executable,
    const std::filesystem::path& installedData, std::string& reason) {
    std::vector<std::filesystem::path> candidates;
    if (named) {
        candidates = {*named};
    } else {
        std::error_code ignored;
        const auto folder = std::filesystem::weakly_canonical(executable, ignored).parent_path();
        candidates = {folder / "data", (folder / installedData).lexically_normal()};
    }
    std::string looked;
    for (const auto& candidate : candidates) {
        std::error_code missing;
        if (std::filesystem::is_directory(candidate, missing)) {
            return candidate;
        }
        looked += (looked.empty() ? "" : ", ") + Printable(candidate.string());
    }
    reason = "No game data found; looked in " + looked;
    return std::nullopt;
}

std::string AssetPath(std::string_view name) {
    if (name.starts_with('/') || name.starts_with("./") || HasScheme(name)) {
        return std::string(name);
    }
    return (CurrentDevice().dataDirectory / std::filesystem::path(name)).string();
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& reason,
                                    std::size_t maxBytes) {
    // Plain descriptors rather than a stream: a stream opens a directory and
    // reads it as an empty file, and it cannot say why it failed. Only regular
    // files are read: a pipe would block the program and a device such as
    // /dev/zero would never end. Opening does not block on a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    std::string why = fd < 0 ? SystemReason(errno) : "";
    struct stat status {};
    if (why.empty() && ::fstat(fd, &status) != 0) {
        why = SystemReason(errno);
    } else if (why.empty() && S_ISDIR(status.st_mode)) {
        why = SystemReason(EISDIR);
    } else if (why.empty() && !S_ISREG(status.st_mode)) {
        why = S_ISFIFO(status.st_mode)                             ? "a named pipe, not a file"
              : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device, not a file"
              : S_ISSOCK(status.st_mode)                           ? "a socket, not a file"
                                                                   : "not a regular file";
    }
    const auto tooLarge = [maxBytes] {
        return "larger than " + std::to_string(maxBytes) + " bytes";
    };
    if (why.empty() && static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        why = tooLarge();
    }
    std::string bytes;
    if (why.empty()) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[65536];
    while (why.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n > 0 && bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            why = tooLarge();  // it grew while being read
        } else if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (errno != EINTR) {
            why = SystemReason(errno);
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (!why.empty()) {
        reason = why;
        return std::nullopt;
    }
    return bytes;
}

std::string SystemReason(int error) {
    std::string reason = std::strerror(error);
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

std::u16string LoadText(std::string_view assetName) {
    // Its reader says what is wrong with the empty text it gets instead.
    std::string unread;
    const auto bytes = ReadFile(AssetPath(assetName), unread);
    return bytes ? DecodeText(*bytes) : std::u16string();
}

}  // namespace platform
