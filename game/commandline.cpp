/*
 * Turns the program's arguments into a CommandLine. Help and version stop at once, --headless is a
 * flag, and every other argument must be one of the value options, given as "name VALUE" or
 * "name=VALUE". Numbers must parse whole and within their range, and text values must not be
 * empty. The combination of options is checked after every argument is read. On the first problem,
 * `reason` gets a single complaint and nothing is returned.
 */
#include "game/commandline.h"

#include <charconv>
#include <string_view>

// The ranges stated here for --seed and --crowd match the checks in Parse, so a change to either
// needs the other.
const char* const kUsageText =
    "Usage: brackenfold [--seed N] [--data DIR] [--map FILE] [--crowd N] [--record FILE]\n"
    "       brackenfold --replay FILE [--headless] [--data DIR] [--map FILE] [--crowd N]\n"
    "A detective game: a villain walks in the crowd of a city and murders whoever\n"
    "he stalks out of your sight. Follow the witnesses' clues and accuse him.\n"
    "\n"
    "Options:\n"
    "  --seed N       play the games that seed N gives (0 to 4294967295): the\n"
    "                 first game of the run plays seed N, the second N+1, the\n"
    "                 third N+2 and so on\n"
    "  --data DIR     read the pictures, sounds, fonts and city map from DIR\n"
    "  --map FILE     play on a city of your own: a Tiled map with the tile\n"
    "                 layers \"Objetos\" and \"Colisiones\" (see the README)\n"
    "  --crowd N      people in the city, the villain included (1 to 5000; 52)\n"
    "  --record FILE  write the replay of each game to FILE too\n"
    "  --replay FILE  play a recorded game in the window, then go to the menu\n"
    "  --headless     with --replay: play it without a window, as fast as it\n"
    "                 goes, and print how it ended on one line\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Controls: key, then gamepad\n"
    "  W A S D, arrow keys  left stick, D-pad  move the view\n"
    "  Tab, Shift+Tab       shoulders          mark the next (previous) person in\n"
    "                                          view, nearest the middle first\n"
    "  left click           A                  mark and follow a person (A: the one\n"
    "                                          nearest the middle); on nobody: clear\n"
    "  drag                                    move the city with the pointer\n"
    "  Backspace            B                  fold the notes, or clear the mark\n"
    "  Space                X                  accuse the marked person\n"
    "  N                    Y                  open and fold the case notes\n"
    "  P                    Start              pause and resume\n"
    "  Escape               Back               back to the menu\n"
    "  F11                                     fullscreen on and off\n"
    "  F                                       in a replay: speed 1x, 4x, 16x\n"
    "In the menu: arrow keys, Tab or the D-pad choose, Enter, Space or A press,\n"
    "Escape or B close the panel.\n"
    "\n"
    "Data: the folder --data names; without it the game's own: the data folder\n"
    "beside the program (a build tree), else the one installed with it\n"
    "(share/brackenfold/data of its prefix; /usr/share/games/brackenfold/data\n"
    "from the Debian package). A data folder in the working directory is never read.\n"
    "Saved state (high score, sound settings), and the replay of the last game:\n"
    "  $XDG_STATE_HOME/brackenfold/brackenfold.state and last-game.replay, by\n"
    "  default in ~/.local/state/brackenfold/\n";

namespace {

// The whole text as a number of type T, or nothing.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects text that is empty, has anything after the digits, or is out of range for T. For
    // example, "12x" stops at 'x', "4294967296" overflows std::uint32_t, and "-1" or "+5" do not
    // parse for an unsigned T.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Returns nullopt_t so that Parse can write `return UsageError(...)` directly, with the message
// prefixed by the program name.
std::nullopt_t UsageError(const std::string& message, std::string& reason) {
    reason = "brackenfold: " + message + " (try --help)";
    return std::nullopt;
}

// The value of the option `name` at arguments[i], given as "name VALUE" (i
// then moves past VALUE) or as "name=VALUE"; nothing for another argument.
std::optional<std::string_view> OptionValue(std::span<const char* const> arguments, std::size_t& i,
                                            std::string_view name) {
    const std::string_view argument = arguments[i];
    // The spaced form needs a following argument. When the name is the last argument, this falls
    // through, and Parse has already complained before calling. For example, with {"--seed", "7"}
    // and i = 0, this returns "7" and leaves i at 1.
    if (argument == name && i + 1 < arguments.size()) {
        return arguments[++i];
    }
    // The size test keeps the '=' index in range. "--seed=" gives an empty value, and "--seeds=3"
    // matches nothing.
    if (argument.size() > name.size() && argument.starts_with(name) &&
        argument[name.size()] == '=') {
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

// The options that take a value, with the complaint when it is missing.
struct ValueOption {
    std::string_view name;
    std::string_view needs;
};

// Only names listed here are accepted with a value, and Parse takes the first entry that matches.
constexpr ValueOption kValueOptions[] = {
    {"--seed", "--seed needs a number"},
    {"--data", "--data needs a folder"},
    {"--record", "--record needs a file name"},
    {"--replay", "--replay needs a file name"},
    {"--map", "--map needs a file"},
    {"--crowd", "--crowd needs a number"},
};

// Stores a text option's value; false when it is empty.
bool SetText(std::optional<std::string>& option, std::string_view value) {
    // The option is stored even when empty, so that the caller's complaint names it. For example,
    // "--map=" gives "--map needs a file".
    option = std::string(value);
    return !value.empty();
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(std::span<const char* const> arguments,
                                              std::string& reason) {
    // A repeated option overwrites the earlier value, because each branch assigns to `result`
    // again.
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Help and version return at once and skip the remaining arguments and the final checks.
        // An earlier bad argument has already returned its error.
        if (argument == "--help" || argument == "-h") {
            result.action = Action::kHelp;
            return result;
        }
        if (argument == "--version" || argument == "-v") {
            result.action = Action::kVersion;
            return result;
        }
        if (argument == "--headless") {
            result.headless = true;
            continue;
        }
        const ValueOption* option = nullptr;
        std::optional<std::string_view> value;
        for (const ValueOption& candidate : kValueOptions) {
            // An option given as the last argument has no value. This gives that option's own
            // complaint rather than "unknown argument". "--seed=5" as the last argument does not
            // match here and still parses.
            if (i + 1 == arguments.size() && argument == candidate.name) {
                return UsageError(std::string(candidate.needs), reason);
            }
            // OptionValue moves i onto a spaced value, so the loop continues after it. Whatever
            // follows the name is taken as its value, even another option: "--data --headless"
            // sets the folder to "--headless".
            if ((value = OptionValue(arguments, i, candidate.name))) {
                option = &candidate;
                break;
            }
        }
        // Any unmatched argument is an error, including a bare word or an unknown short flag.
        if (!option) {
            return UsageError("unknown argument '" + std::string(argument) + "'", reason);
        }
        if (option->name == "--seed") {
            // A failed parse leaves the seed empty, which triggers the complaint just below.
            result.seed = ParseWhole<std::uint32_t>(*value);
            if (!result.seed) {
                return UsageError("--seed takes a whole number from 0 to 4294967295, not '" +
                                      std::string(*value) + "'",
                                  reason);
            }
            continue;
        }
        if (option->name == "--crowd") {
            const auto crowd = ParseWhole<int>(*value);
            // For example, "0" and "5001" are rejected and "52" is accepted.
            if (!crowd || *crowd < 1 || *crowd > CityChoice::kMaxCrowd) {
                return UsageError("--crowd takes a whole number from 1 to " +
                                      std::to_string(CityChoice::kMaxCrowd) + ", not '" +
                                      std::string(*value) + "'",
                                  reason);
            }
            result.crowd = *crowd;
            continue;
        }
        // --seed and --crowd have already continued, so the last branch can only be --replay.
        std::optional<std::string>& text = option->name == "--data"     ? result.dataDirectory
                                           : option->name == "--map"    ? result.mapFile
                                           : option->name == "--record" ? result.recordFile
                                                                        : result.replayFile;
        if (!SetText(text, *value)) {
            return UsageError(std::string(option->needs), reason);
        }
    }
    // Checked after every argument, so the order does not matter: "--headless --replay f" is
    // accepted.
    if (result.headless && !result.replayFile) {
        return UsageError("--headless only plays a replay: give --replay FILE", reason);
    }
    // A replay brings its own seed and is never recorded again.
    if (result.replayFile && (result.seed || result.recordFile)) {
        return UsageError(
            std::string(result.seed ? "--seed" : "--record") + " cannot be given with --replay",
            reason);
    }
    return result;
}
