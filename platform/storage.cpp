#include "platform/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/files.h"
#include "platform/loop.h"
#include "platform/text.h"

namespace platform {
namespace {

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

// Held while a save reads the file and puts its replacement in place, so that
// two copies of the program saving at once take turns and the second sees
// what the first wrote. A file of its own beside the state in the state's
// folder (not where a link leads), readable by its owner only and never
// followed through a link, so that no other user can hold it. Waited for a
// while at most, and no longer once a stop is asked.
class StateLock {
  public:
    static constexpr auto kPatience = std::chrono::seconds(2);

    explicit StateLock(const std::filesystem::path& file)
        : path_(file.string() + ".lock"),
          fd_(::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                     0600)) {
        struct stat status {};
        if (fd_ < 0) {
            reason_ = "its lock file \"" + Printable(path_) + "\" cannot be opened (" +
                      SystemReason(errno) + ")";
            return;
        }
        if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
            reason_ = "its lock file \"" + Printable(path_) + "\" is not a file";
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return;
        }
        const int error = errno == EWOULDBLOCK ? WaitForLock() : errno;
        if (error == EWOULDBLOCK) {
            reason_ = StopRequested()
                          ? "the game was asked to stop while another program held its lock"
                          : "another program has held its lock file \"" + Printable(path_) +
                                "\" for " + std::to_string(kPatience.count()) + " seconds";
        } else if (error != 0) {
            reason_ = "its lock file \"" + Printable(path_) + "\" cannot be locked (" +
                      SystemReason(error) + ")";
        }
    }
    ~StateLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    // Empty when held, otherwise why not.
    const std::string& Reason() const { return reason_; }

  private:
    // What a waiting thread found (the system's error number once it is
    // done), and whether it was given up on meanwhile.
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<int> error;
        bool abandoned = false;
    };

    // The lock waited for in the order the system hands it out, by a thread
    // blocked on a descriptor of its own for the same open file, while this
    // one looks at the clock and for a stop. 0 once held, EWOULDBLOCK when
    // given up: the thread then takes the lock whenever it comes and lets it
    // go at once by closing its descriptor, the file's last.
    int WaitForLock() {
        const int own = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (own < 0) {
            return errno;
        }
        auto wait = std::make_shared<Wait>();
        std::thread([wait, own] {
            int result = 0;
            do {
                result = ::flock(own, LOCK_EX) == 0 ? 0 : errno;
            } while (result == EINTR);
            const std::lock_guard<std::mutex> hold(wait->mutex);
            if (wait->abandoned) {
                ::close(own);
                return;
            }
            wait->error = result;
            wait->done.notify_one();
        }).detach();
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        std::unique_lock<std::mutex> hold(wait->mutex);
        while (!wait->error) {
            if (StopRequested() || std::chrono::steady_clock::now() >= deadline) {
                wait->abandoned = true;
                return EWOULDBLOCK;
            }
            wait->done.wait_for(hold, std::chrono::milliseconds(10));
        }
        // Held through this descriptor of the same file as well.
        ::close(own);
        return *wait->error;
    }

    std::string path_;
    int fd_;
    std::string reason_;
};

}  // namespace

Storage::Storage(std::filesystem::path file) : file_(std::move(file)) {}

std::u16string Storage::LoadState() {
    if (file_.empty()) {
        return kept_;
    }
    return ReadCurrent(LinkTarget(file_)).value_or(std::u16string());
}

bool Storage::UpdateState(const std::function<std::u16string(std::u16string_view)>& change) {
    if (file_.empty()) {
        kept_ = change(kept_);
        return true;
    }
    const std::filesystem::path target = LinkTarget(file_);
    const StateLock lock(file_);
    if (!lock.Reason().empty()) {
        ReportOnce("Cannot save state \"" + Printable(file_.string()) + "\": " + lock.Reason());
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
