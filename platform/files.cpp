#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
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

// Temporary files are named after the file they replace, this and six random characters.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandom = 6;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            errno = n == 0 ? ENOSPC : errno;
            return false;
        }
    }
    return true;
}

std::filesystem::path Folder(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Temporary files of writes that were killed; those of running writes are
// locked and stay.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(file), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporaryRandom) {
            continue;
        }
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        // A write holds its lock until its file is renamed or removed; the lock
        // dies with a killed write, so a file that can be locked is left over.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(entry.path().c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            ::unlink(entry.path().c_str());
        }
        ::close(fd);
    }
}

// Why a file of this kind (from stat) is not read or replaced as a file;
// empty for a regular file.
std::string NotAFile(mode_t mode) {
    return S_ISREG(mode)                    ? ""
           : S_ISDIR(mode)                  ? SystemReason(EISDIR)
           : S_ISFIFO(mode)                 ? "a named pipe, not a file"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "a device, not a file"
           : S_ISSOCK(mode)                 ? "a socket, not a file"
                                            : "not a regular file";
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
    } else if (why.empty()) {
        why = NotAFile(status.st_mode);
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
    const auto bytes = ReadFile(AssetPath(assetName), unread, kMaxTextFileBytes);
    return bytes ? DecodeText(*bytes) : std::u16string();
}

std::filesystem::path LinkTarget(const std::filesystem::path& file) {
    constexpr int kMaxLinks = 40;  // as the system counts before it gives up
    std::filesystem::path target = file;
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
            return target;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return target;
        }
        target = next.is_absolute() ? next : Folder(target) / next;
    }
    return file;
}

bool CanReplace(const std::filesystem::path& file, std::string& reason) {
    const std::filesystem::path target = LinkTarget(file);
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        reason = NotAFile(status.st_mode);
        return reason.empty();
    }
    if (errno != ENOENT) {
        reason = SystemReason(errno);
        return false;
    }
    const std::filesystem::path folder = Folder(target);
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        reason = "its folder \"" + Printable(folder.string()) + "\" does not exist";
        return false;
    }
    return true;
}

bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& reason) {
    RemoveStaleTemporaries(file);
    std::string temporary;
    int fd = -1;
    // Another copy's sweep may remove the new file before it is locked; then
    // it is made again.
    for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
        temporary =
            file.string() + std::string(kTemporaryMark) + std::string(kTemporaryRandom, 'X');
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            reason = SystemReason(errno);
            return false;
        }
        struct stat status {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &status) != 0 || status.st_nlink == 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        reason = "the temporary file kept disappearing";
        return false;
    }
    // The new file keeps the old one's permissions; a first one is the user's alone.
    struct stat old {};
    const mode_t mode = ::stat(file.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0 &&
                         ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!written) {
        reason = SystemReason(errno);
        ::unlink(temporary.c_str());
        ::close(fd);
        return false;
    }
    ::close(fd);
    // The rename is only on disk once the folder is; a file system that cannot
    // flush folders has still made the new text visible, so that is no failure.
    const int folder = ::open(Folder(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace platform
