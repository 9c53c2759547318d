#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/citychoice.h"

// What the command line asks the program to do.
struct CommandLine {
    enum class Action { kRun, kHelp, kVersion };

    Action action = Action::kRun;
    // Replaces the wall-clock seed of the random numbers: the seed of the
    // run's first game (see RunSeed).
    std::optional<std::uint32_t> seed;
    // The data folder named with --data, used instead of the game's own.
    std::optional<std::string> dataDirectory;
    // Where each game's replay is written too, beside the last game's own.
    std::optional<std::string> recordFile;
    // A recorded game to play instead of the menu.
    std::optional<std::string> replayFile;
    // Plays the replay without a window and prints its final state.
    bool headless = false;
    // The Tiled map named with --map, played instead of the city.
    std::optional<std::string> mapFile;
    // How many people walk the city, the villain included.
    int crowd = CityChoice::kDefaultCrowd;

    // Nothing for a usage error, and then `reason` is the one-line complaint.
    static std::optional<CommandLine> Parse(std::span<const char* const> arguments,
                                            std::string& reason);
};

// The seed of game `game` (0 for the first) of a run given `seed`: the
// first plays `seed`, each later one the next number, wrapping after
// 4294967295, so that "seed 12, third game" is the game --seed 14 starts with.
constexpr std::uint32_t RunSeed(std::uint32_t seed, int game) {
    return seed + static_cast<std::uint32_t>(game);
}

// Exit status of a usage error.
constexpr int kUsageErrorStatus = 2;

extern const char* const kUsageText;
