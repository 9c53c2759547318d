#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// A text the program keeps ready to save when it ends by a runtime error or a
// processor fault (the game recorded so far), so that the error line can say
// where it is. A fault may strike at any moment, so the text is handed over
// through atomics and saved with async-signal-safe calls only.
class FailureRecord {
  public:
    // `what` names the text in the error line: "...; <what> is in <file>".
    FailureRecord(std::filesystem::path file, std::string_view what);
    FailureRecord(const FailureRecord&) = delete;
    FailureRecord& operator=(const FailureRecord&) = delete;

    // The text so far and its closing line. Both must stay unchanged until
    // the next Publish; nothing is saved before the first.
    void Publish(std::string_view body, std::string_view closing);
    // Writes the text to a temporary file beside the file, flushes it and
    // renames it over the file. False when there is nothing to save or the
    // file cannot be written.
    bool Save() const;
    // What the error line adds after a save: "; <what> is in <file>".
    const char* Note() const { return note_.c_str(); }

  private:
    std::string file_;
    std::string temporary_;
    std::string note_;
    std::atomic<const char*> body_{nullptr};
    std::atomic<std::size_t> bodySize_{0};
    std::atomic<const char*> closing_{nullptr};
    std::atomic<std::size_t> closingSize_{0};
};

// The record that a runtime error, an uncaught exception or a fault saves
// before the program ends; null for none. The caller keeps it alive while set.
void SetFailureRecord(FailureRecord* record);
FailureRecord* CurrentFailureRecord();

}  // namespace platform
