#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder that keeps this user's saved state of `program`, as the desktop
// expects it: $XDG_STATE_HOME/<program>, or $HOME/.local/state/<program> when
// XDG_STATE_HOME is unset, empty or not an absolute path. It is made when
// missing, with every missing folder above it, open to the user alone. Other
// files of the program's state (a replay, say) belong beside the state file in
// it. Nothing when there is no home or the folder cannot be made; `reason` then
// says so in one line.
std::optional<std::filesystem::path> StateDirectory(std::string_view program, std::string& reason);

// The state file `name` in the StateDirectory of `program`, ready for a
// Storage. Older versions kept it in the working directory: when the new file
// does not exist yet and the working directory holds one of that name, its
// text is saved to the new file once, and the old file is left as it was.
// Nothing when there is no state directory, and the game then saves nothing.
// The take-over and every problem are told on standard error, one line each.
std::optional<std::filesystem::path> UserStateFile(std::string_view program, std::string_view name);

}  // namespace platform
