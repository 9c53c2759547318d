#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/citychoice.h"
#include "game/commandline.h"
#include "game/gamereplays.h"

// What the program starts a run of games with, as its command line asks:
// the seed, the city and how games are recorded or which one is replayed.
// The desktop's and the browser's programs both start from it, so that they
// accept and refuse the same things.
struct GameSetup {
    std::optional<std::uint32_t> seed;
    CityChoice city;
    // The program's version and the data's fingerprint filled in, the
    // replay to play loaded; where the last game is kept is the host's.
    GameReplays::Options replays;
};

// The run `commandLine` asks for on the data in `dataDirectory`: a map of the
// player's own, named from the working folder, must be readable, and a
// replay must be of this version and these data. Nothing when it cannot be
// started, and then `reason` is the one line that says why and `status` the
// program's exit status.
std::optional<GameSetup> PrepareGames(const CommandLine& commandLine,
                                      const std::filesystem::path& dataDirectory,
                                      std::string& reason, int& status);
