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

std::filesystem::path Folder(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// UTF-8 (after an optional byte-order mark) without NUL characters, or
// UTF-16 that a byte-order mark announces: a state in another encoding
// (UTF-16 without a mark, Latin-1) would otherwise lose its high score to
// misreading without a word.
bool IsStateText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return true;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    return IsUtf8(bytes) && bytes.find('\0') == std::string_view::npos;
}

// Where a save lands: the file itself, or the file a symbolic link (or a
// chain of them) finally names, so that a state kept elsewhere through a link
// is updated there and the link stays. Resolved afresh at every save, since
// the link may have been changed meanwhile; a loop is left for reading to
// report.
std::filesystem::path Target(const std::filesystem::path& file) {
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

// Held while a save reads the file and puts its replacement in place, so that
// two copies of the program saving at once take turns and the second sees
// what the first wrote. The folder is locked rather than the file, which a
// save replaces and which need not exist yet.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        error_ = fd_ < 0 ? errno : 0;
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                break;
            }
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // 0 when held, otherwise why not.
    int Error() const { return error_; }

  private:
    int fd_;
    int error_;
};

}  // namespace

Storage::Storage(std::filesystem::path file) : file_(std::move(file)) {}

std::u16string Storage::LoadState() {
    if (file_.empty()) {
        return kept_;
    }
    return ReadCurrent(Target(file_)).value_or(std::u16string());
}

bool Storage::UpdateState(const std::function<std::u16string(std::u16string_view)>& change) {
    if (file_.empty()) {
        kept_ = change(kept_);
        return true;
    }
    const std::filesystem::path target = Target(file_);
    const FolderLock lock(Folder(target));
    if (lock.Error() != 0) {
        ReportOnce("Cannot save state \"" + Printable(file_.string()) +
                   "\": " + SystemReason(lock.Error()));
        return false;
    }
    std::string before;
    const auto current = ReadCurrent(target, &before);
    if (!current) {
        return false;
    }
    const std::string bytes = Utf16ToUtf8(change(*current));
    if (bytes == before) {
        return true;
    }
    std::string reason;
    if (!ReplaceFile(target, bytes, reason)) {
        ReportOnce("Cannot save state \"" + Printable(file_.string()) + "\": " + reason);
        return false;
    }
    Written();
    return true;
}

bool Storage::SaveState(std::u16string_view text) {
    return UpdateState([text](std::u16string_view) { return std::u16string(text); });
}

std::optional<std::u16string> Storage::ReadCurrent(const std::filesystem::path& target,
                                                   std::string* bytes) {
    std::string reason;
    auto read = ReadFile(target, reason, kMaxStateBytes);
    if (!read) {
        // Missing is the normal first run; anything else in its place may be
        // the player's high score behind a wrong permission, so it is never
        // replaced.
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 && errno == ENOENT) {
            if (bytes) {
                bytes->clear();
            }
            return std::u16string();
        }
    } else if (!IsStateText(*read)) {
        reason = "not UTF-8 text";
        read.reset();
    }
    if (!read) {
        ReportOnce("Saved state \"" + Printable(file_.string()) + "\" cannot be read (" + reason +
                   "); it is kept, and nothing is saved over it");
        return std::nullopt;
    }
    std::u16string text = DecodeText(*read);
    if (bytes) {
        *bytes = std::move(*read);
    }
    return text;
}

void Storage::ReportOnce(const std::string& line) {
    if (reported_.insert(line).second) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace platform
