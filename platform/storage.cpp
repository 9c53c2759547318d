#include "platform/storage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {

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
    if (file_.empty()) {
        saved_ = bytes;
        return true;
    }
    std::string reason;
    if (!ReplaceFile(file_, bytes, reason)) {
        ReportOnce("Cannot save state \"" + file_.string() + "\": " + reason);
        return false;
    }
    saved_ = bytes;
    return true;
}

void Storage::ReadCurrent() {
    read_ = true;
    if (file_.empty()) {
        return;
    }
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

void Storage::ReportOnce(const std::string& line) {
    if (reported_.insert(line).second) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace platform
