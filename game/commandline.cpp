#include "game/commandline.h"

#include <charconv>
#include <string_view>

const char* const kUsageText =
    "Usage: brackenfold [--seed N] [--data DIR]\n"
    "A detective game: a villain walks in the crowd of a city and murders whoever\n"
    "he stalks out of your sight. Follow the witnesses' clues and accuse him.\n"
    "\n"
    "Options:\n"
    "  --seed N       play the game that seed N gives (0 to 4294967295)\n"
    "  --data DIR     read the pictures, sounds, fonts and city map from DIR\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Controls:\n"
    "  W A S D, arrow keys  move the view\n"
    "  left click           mark and follow a person (on nobody: clear the mark)\n"
    "  Space                accuse the marked person\n"
    "  P                    pause and resume\n"
    "  Escape               back to the menu\n"
    "  F11                  fullscreen on and off\n"
    "\n"
    "Data: the folder --data names; without it the game's own: the data folder\n"
    "beside the program (a build tree), else share/brackenfold/data of the prefix\n"
    "it is installed in. A data folder in the working directory is never read.\n"
    "Saved state (high score, sound settings):\n"
    "  $XDG_STATE_HOME/brackenfold/brackenfold.state, by default\n"
    "  ~/.local/state/brackenfold/brackenfold.state\n";

namespace {

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::nullopt_t UsageError(const std::string& message, std::string& reason) {
    reason = "brackenfold: " + message + " (try --help)";
    return std::nullopt;
}

// The value of the option `name` at arguments[i], given as "name VALUE" (i
// then moves past VALUE) or as "name=VALUE"; nothing for another argument.
std::optional<std::string_view> OptionValue(std::span<const char* const> arguments, std::size_t& i,
                                            std::string_view name) {
    const std::string_view argument = arguments[i];
    if (argument == name && i + 1 < arguments.size()) {
        return arguments[++i];
    }
    if (argument.size() > name.size() && argument.starts_with(name) &&
        argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(std::span<const char* const> arguments,
                                              std::string& reason) {
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            result.action = Action::kHelp;
            return result;
        }
        if (argument == "--version" || argument == "-v") {
            result.action = Action::kVersion;
            return result;
        }
        if (i + 1 == arguments.size() && (argument == "--seed" || argument == "--data")) {
            return UsageError(std::string(argument) +
                                  (argument == "--seed" ? " needs a number" : " needs a folder"),
                              reason);
        }
        if (const auto seedText = OptionValue(arguments, i, "--seed")) {
            result.seed = ParseSeed(*seedText);
            if (!result.seed) {
                return UsageError("--seed takes a whole number from 0 to 4294967295, not '" +
                                      std::string(*seedText) + "'",
                                  reason);
            }
        } else if (const auto folder = OptionValue(arguments, i, "--data")) {
            if (folder->empty()) {
                return UsageError("--data needs a folder", reason);
            }
            result.dataDirectory = std::string(*folder);
        } else {
            return UsageError("unknown argument '" + std::string(argument) + "'", reason);
        }
    }
    return result;
}
