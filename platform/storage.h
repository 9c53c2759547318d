#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// The one saved state text of the program, kept as UTF-8 in a file.
class Storage {
  public:
    // An empty name keeps the text in memory only: nothing is read from disk
    // or written to it (a replay played without a window).
    explicit Storage(std::filesystem::path file);

    // The saved text; empty when the file is missing or cannot be read. A file
    // that is there but cannot be read is reported once and kept: this run
    // then saves nothing over it.
    std::u16string LoadState();
    // Replaces the file atomically and durably (a temporary file of this save
    // beside it, flushed to disk, renamed over the file, then the folder
    // flushed), and leaves it untouched when the text is unchanged. False on
    // failure, which is reported once on standard error; the old text stays.
    bool SaveState(std::u16string_view text);

  private:
    // Reads what the file holds now into saved_.
    void ReadCurrent();
    void ReportOnce(const std::string& line);

    std::filesystem::path file_;
    bool read_ = false;                 // the file has been read
    bool unreadable_ = false;           // there, but not readable: keep it
    std::optional<std::string> saved_;  // what the file is known to hold
    std::set<std::string> reported_;
};

}  // namespace platform
