#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// The one saved state text of the program, kept as UTF-8 in a file. Several
// copies of the program may share the file: each change is made to what the
// file holds at that moment, under a lock that every copy's save takes.
class Storage {
  public:
    // A state larger than this is no state the program wrote; it is kept
    // as it is and left unread.
    static constexpr std::size_t kMaxStateBytes = 64 * 1024;

    // An empty name keeps the text in memory only: nothing is read from disk
    // or written to it (a replay played without a window).
    explicit Storage(std::filesystem::path file);
    virtual ~Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // The saved text; empty when the file is missing or cannot be used. A
    // file that is there but cannot be read, is not UTF-8 text (a UTF-16 one
    // with a byte-order mark is read), or is larger than kMaxStateBytes is
    // reported once and kept: nothing is saved over it while it stays so.
    std::u16string LoadState();
    // Replaces the saved text with what `change` makes of the text the file
    // holds now, read under the lock. The file is replaced atomically and
    // durably (a temporary file beside it, flushed, renamed over it, then the
    // folder flushed), and left untouched when the text is unchanged. A
    // symbolic link is written through: its target is replaced beside itself
    // and the link stays. The lock is a file of the owner's only beside the
    // file (its name and ".lock"), never followed through a link; while
    // another program holds it the save waits two seconds at most, and not
    // at all once a stop is asked (RequestStop). False on failure, which is
    // reported once on standard error; the old text stays.
    bool UpdateState(const std::function<std::u16string(std::u16string_view saved)>& change);
    // UpdateState with `text`, whatever the file holds.
    bool SaveState(std::u16string_view text);

  protected:
    // Called once a new text is in place, for a backend whose files need
    // one more step to be kept.
    virtual void Written() {}

  private:
    // What the file holds now, decoded, with its `bytes` when asked; nothing
    // (reported) when it is there but cannot be used.
    std::optional<std::u16string> ReadCurrent(const std::filesystem::path& target,
                                              std::string* bytes = nullptr);
    void ReportOnce(const std::string& line);

    std::filesystem::path file_;
    std::u16string kept_;  // the text, when there is no file
    std::set<std::string> reported_;
};

}  // namespace platform
