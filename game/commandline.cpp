#include "game/commandline.h"

#include <charconv>
#include <string_view>

const char* const kUsageText =
    "Usage: brackenfold [--seed N]\n"
    "A detective game: find the villain in the crowd before he strikes again.\n"
    "\n"
    "  --seed N    play the game that seed N gives (0 to 4294967295)\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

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
        if (argument == "--version") {
            result.action = Action::kVersion;
            return result;
        }
        std::optional<std::string_view> seedText;
        if (argument == "--seed") {
            if (i + 1 == arguments.size()) {
                return UsageError("--seed needs a number", reason);
            }
            seedText = arguments[++i];
        } else if (argument.starts_with("--seed=")) {
            seedText = argument.substr(7);
        } else {
            return UsageError("unknown argument '" + std::string(argument) + "'", reason);
        }
        result.seed = ParseSeed(*seedText);
        if (!result.seed) {
            return UsageError("--seed takes a whole number from 0 to 4294967295, not '" +
                                  std::string(*seedText) + "'",
                              reason);
        }
    }
    return result;
}
