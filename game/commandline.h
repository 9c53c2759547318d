#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// What the command line asks the program to do.
struct CommandLine {
    enum class Action { kRun, kHelp, kVersion };

    Action action = Action::kRun;
    // Replaces the wall-clock seed of the game's random numbers.
    std::optional<std::uint32_t> seed;
    // The data folder named with --data, used instead of the game's own.
    std::optional<std::string> dataDirectory;
    // Where each game's replay is written too, beside the last game's own.
    std::optional<std::string> recordFile;
    // A recorded game to play instead of the menu.
    std::optional<std::string> replayFile;
    // Plays the replay without a window and prints its final state.
    bool headless = false;

    // Nothing for a usage error, and then `reason` is the one-line complaint.
    static std::optional<CommandLine> Parse(std::span<const char* const> arguments,
                                            std::string& reason);
};

// Exit status of a usage error.
constexpr int kUsageErrorStatus = 2;

extern const char* const kUsageText;
