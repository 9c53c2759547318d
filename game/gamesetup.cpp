#include "game/gamesetup.h"

#include "framework/tiledreader.h"
#include "game/fingerprint.h"
#include "game/freecells.h"
#include "platform/faults.h"
#include "platform/files.h"
#include "platform/text.h"

std::optional<GameSetup> PrepareGames(const CommandLine& commandLine,
                                      const std::filesystem::path& dataDirectory,
                                      std::string& reason, int& status) {
    GameSetup setup;
    setup.seed = commandLine.seed;
    setup.city.crowd = commandLine.crowd;
    // The player's map is theirs, named from where they stand; its tile sets
    // and pictures are then found beside it, not in the game's data.
    if (commandLine.mapFile) {
        const std::filesystem::path map = std::filesystem::absolute(*commandLine.mapFile);
        if (!platform::ReadFile(map, reason, kMaxMapBytes)) {
            reason = "brackenfold: cannot read the map " + platform::Printable(map.string()) +
                     ": " + reason;
            status = platform::kRuntimeErrorStatus;
            return std::nullopt;
        }
        setup.city.mapPath = platform::Utf8ToUtf16(map.string());
    }
    // A crowd the map has no room for is said now, not when the game is played.
    if (const auto misfit = CrowdMisfit(setup.city, dataDirectory)) {
        reason = "brackenfold: " + platform::Printable(setup.city.mapPath) +
                 ": the map cannot be played: " + *misfit;
        status = platform::kRuntimeErrorStatus;
        return std::nullopt;
    }
    // Known before the game is played, not when it ends.
    if (commandLine.recordFile && !platform::CanReplace(*commandLine.recordFile, reason)) {
        reason = "brackenfold: cannot record to " + platform::Printable(*commandLine.recordFile) +
                 ": " + reason;
        status = platform::kRuntimeErrorStatus;
        return std::nullopt;
    }
    GameReplays::Options& replays = setup.replays;
    replays.program = BRACKENFOLD_VERSION;
    replays.fingerprint = GameDataFingerprint(dataDirectory, setup.city);
    replays.recordFile = commandLine.recordFile.value_or("");
    if (commandLine.replayFile) {
        replays.replay =
            LoadReplay(*commandLine.replayFile, replays.program, replays.fingerprint, reason);
        if (!replays.replay) {
            reason = "brackenfold: cannot replay " + platform::Printable(*commandLine.replayFile) +
                     ": " + reason;
            status = kReplayFailedStatus;
            return std::nullopt;
        }
    }
    replays.tellEnd = true;
    return setup;
}
