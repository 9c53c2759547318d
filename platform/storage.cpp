#include "platform/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {
namespace {

// Temporary files are named after the state file, this and six random characters.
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

}  // namespace

Storage::Storage(std::filesystem::path file) : file_(std::move(file)) {}

std::u16string Storage::LoadState() {
    ReadCurrent();
    return saved_ ? DecodeText(*saved_) : std::u16string();
}

bool Storage::SaveState(std::u16string_view text) {
    const std::string bytes = Utf16ToUtf8(text);
    if (!read_) {
        ReadCurrent();
    }
    if (unreadable_) {
        return false;
    }
    if (saved_ && *saved_ == bytes) {
        return true;
    }
    RemoveStaleTemporaries();
    std::string reason;
    if (!WriteReplacement(bytes, reason)) {
        ReportOnce("Cannot save state \"" + file_.string() + "\": " + reason);
        return false;
    }
    saved_ = bytes;
    Written();
    return true;
}

void Storage::ReadCurrent() {
    read_ = true;
    std::string reason;
    saved_ = ReadFile(file_, reason);
    if (saved_) {
        return;
    }
    // Missing is the normal first run; anything else in its place may be the
    // player's high score behind a wrong permission, so it is never replaced.
    struct stat status {};
    if (::lstat(file_.c_str(), &status) == 0 || errno != ENOENT) {
        unreadable_ = true;
        ReportOnce("Saved state \"" + file_.string() + "\" cannot be read (" + reason +
                   "); it is kept, and nothing is saved over it");
    }
}

void Storage::RemoveStaleTemporaries() const {
    const std::string prefix = file_.filename().string() + std::string(kTemporaryMark);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(file_), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporaryRandom) {
            continue;
        }
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        // A save holds its lock until its file is renamed or removed; the lock
        // dies with a killed save, so a file that can be locked is left over.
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

bool Storage::WriteReplacement(const std::string& bytes, std::string& reason) const {
    std::string temporary;
    int fd = -1;
    // Another copy's sweep may remove the new file before it is locked; then
    // it is made again.
    for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
        temporary =
            file_.string() + std::string(kTemporaryMark) + std::string(kTemporaryRandom, 'X');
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
    const mode_t mode = ::stat(file_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0 &&
                         ::rename(temporary.c_str(), file_.c_str()) == 0;
    if (!written) {
        reason = SystemReason(errno);
        ::unlink(temporary.c_str());
        ::close(fd);
        return false;
    }
    ::close(fd);
    // The rename is only on disk once the folder is; a file system that cannot
    // flush folders has still made the new text visible, so that is no failure.
    const int folder = ::open(Folder(file_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void Storage::ReportOnce(const std::string& line) {
    if (reported_.insert(line).second) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace platform
