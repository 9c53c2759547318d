#include "game/commandline.h"

#include <charconv>
#include <string_view>

const char* const kUsageText =
    "Usage: brackenfold [--seed N] [--record FILE]\n"
    "       brackenfold --replay FILE [--headless]\n"
    "A detective game: find the villain in the crowd before he strikes again.\n"
    "\n"
    "  --seed N         play the game that seed N gives (0 to 4294967295)\n"
    "  --record FILE    write the replay of each game to FILE as well (the last\n"
    "                   game's is always kept as last-game.replay beside the\n"
    "                   saved state)\n"
    "  --replay FILE    play a recorded game in the window, then go to the menu\n"
    "                   (F: speed 1x, 4x, 16x; Escape: leave)\n"
    "  --headless       with --replay: play it without a window, as fast as\n"
    "                   possible, and print how it ended on one line\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

namespace {

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

CommandLine UsageError(std::string message) {
    CommandLine result;
    result.action = CommandLine::Action::kUsageError;
    result.error = "brackenfold: " + std::move(message) + " (try --help)";
    return result;
}

// The options that take a value, given as "--name value" or "--name=value".
struct ValueOption {
    std::string_view name;
    const char* needs;
};

constexpr ValueOption kValueOptions[] = {
    {"--seed", "--seed needs a number"},
    {"--record", "--record needs a file name"},
    {"--replay", "--replay needs a file name"},
};

}  // namespace

CommandLine CommandLine::Parse(std::span<const char* const> arguments) {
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
        if (argument == "--headless") {
            result.headless = true;
            continue;
        }
        const ValueOption* option = nullptr;
        std::string_view value;
        for (const ValueOption& candidate : kValueOptions) {
            if (argument == candidate.name) {
                if (i + 1 == arguments.size()) {
                    return UsageError(candidate.needs);
                }
                option = &candidate;
                value = arguments[++i];
            } else if (argument.starts_with(candidate.name) &&
                       argument.substr(candidate.name.size()).starts_with('=')) {
                option = &candidate;
                value = argument.substr(candidate.name.size() + 1);
            }
        }
        if (!option) {
            return UsageError("unknown argument '" + std::string(argument) + "'");
        }
        if (option->name == "--seed") {
            result.seed = ParseSeed(value);
            if (!result.seed) {
                return UsageError("--seed takes a whole number from 0 to 4294967295, not '" +
                                  std::string(value) + "'");
            }
        } else if (value.empty()) {
            return UsageError(option->needs);
        } else if (option->name == "--record") {
            result.recordFile = value;
        } else {
            result.replayFile = value;
        }
    }
    if (result.headless && !result.replayFile) {
        return UsageError("--headless only plays a replay: give --replay FILE");
    }
    // A replay brings its own seed and is never recorded again.
    if (result.replayFile && (result.seed || result.recordFile)) {
        return UsageError(std::string(result.seed ? "--seed" : "--record") +
                          " cannot be given with --replay");
    }
    return result;
}
