/*
 * Holds the text to save on failure as raw pointers and sizes in atomics. Publish writes them on
 * the running thread, and Save reads them from a fault handler or error path. Save uses only open,
 * write, fsync, close, rename and unlink. It writes a temporary file and renames it, so the file
 * holds either its old text or the new text whole.
 */
#include "platform/failurerecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

std::atomic<FailureRecord*> current{nullptr};

// Partial writes are continued and EINTR is retried. A zero-byte write counts as failure so that
// the loop cannot spin.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

FailureRecord::FailureRecord(std::filesystem::path file, std::string_view what)
    : file_(file.string()),
      temporary_(file_ + ".tmp-failed"),
      note_("; " + std::string(what) + " is in " + file_) {}

void FailureRecord::Publish(std::string_view body, std::string_view closing) {
    // Sizes first: a fault between the stores then reads a prefix of the new
    // text or the old text whole, never past an end.
    bodySize_.store(0);
    body_.store(body.data());
    bodySize_.store(body.size());
    closingSize_.store(0);
    closing_.store(closing.data());
    closingSize_.store(closing.size());
}

bool FailureRecord::Save() const {
    const char* body = body_.load();
    const char* closing = closing_.load();
    if (!body || !closing) {
        return false;
    }
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // fsync comes before the rename, so the renamed file's contents are on disk.
    bool saved = WriteAll(fd, body, bodySize_.load()) &&
                 WriteAll(fd, closing, closingSize_.load()) && ::fsync(fd) == 0;
    // The descriptor is closed even when writing failed; close is evaluated first so that it is
    // never skipped.
    saved = ::close(fd) == 0 && saved;
    saved = saved && ::rename(temporary_.c_str(), file_.c_str()) == 0;
    // The temporary file is removed so that a failed save leaves the previous file unchanged.
    if (!saved) {
        ::unlink(temporary_.c_str());
    }
    return saved;
}

void SetFailureRecord(FailureRecord* record) {
    current.store(record);
}

FailureRecord* CurrentFailureRecord() {
    return current.load();
}

}  // namespace platform
