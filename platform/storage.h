#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The one saved state text of the program, kept as UTF-8 in a file.
class Storage {
  public:
    explicit Storage(std::filesystem::path file);

    // The saved text; empty when the file is missing or unreadable.
    std::u16string LoadState();
    // Replaces the file atomically (a temporary file beside it, then a rename),
    // and leaves it untouched when the text is unchanged. False on failure.
    bool SaveState(std::u16string_view text);

  private:
    std::filesystem::path file_;
    std::optional<std::string> saved_;  // what the file is known to hold
};

}  // namespace platform
