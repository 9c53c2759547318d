// Entry point: the window, the audio device, fault handling, and the loop
// that runs the game until the window closes.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "framework/mapfilereader.h"
#include "game/commandline.h"
#include "game/fingerprint.h"
#include "game/freecells.h"
#include "game/gamereplays.h"
#include "game/gamestate.h"
#include "game/gametest.h"
#include "game/headless/headlessreplay.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/graphics.h"
#include "platform/desktop/window.h"
#include "platform/device.h"
#include "platform/faults.h"
#include "platform/files.h"
#include "platform/gameclock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "platform/openal/audio.h"
#include "platform/statedirectory.h"
#include "platform/storage.h"
#include "platform/text.h"

namespace {

constexpr char kStateFile[] = "brackenfold.state";
// The last game's replay, kept beside the saved state.
constexpr char kLastGameFile[] = "last-game.replay";

void OnStopSignal(int) {
    platform::RequestStop();
}

std::filesystem::path Executable(const char* argv0) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(argv0) : path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string reason;
    const auto commandLine = CommandLine::Parse({argv + 1, argv + argc}, reason);
    if (!commandLine) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return kUsageErrorStatus;
    }
    switch (commandLine->action) {
        case CommandLine::Action::kHelp: std::fputs(kUsageText, stdout); return 0;
        case CommandLine::Action::kVersion: std::puts("Brackenfold " BRACKENFOLD_VERSION); return 0;
        case CommandLine::Action::kRun: break;
    }
    // Before anything slow (the window, the audio device): a stop asked for
    // while the game starts must not be lost, as it would be to a shell that
    // started the game in the background with these signals ignored.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const auto dataDirectory = platform::FindDataDirectory(
        commandLine->dataDirectory, Executable(argv[0]), BRACKENFOLD_INSTALLED_DATA, reason);
    if (!dataDirectory) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return platform::kRuntimeErrorStatus;
    }
    // The player's map is theirs, named from where they stand; its tile sets
    // and pictures are then found beside it, not in the game's data.
    CityChoice city;
    city.crowd = commandLine->crowd;
    if (commandLine->mapFile) {
        const std::filesystem::path map = std::filesystem::absolute(*commandLine->mapFile);
        if (!platform::ReadFile(map, reason, kMaxMapBytes)) {
            std::fprintf(stderr, "brackenfold: cannot read the map %s: %s\n",
                         platform::Printable(map.string()).c_str(), reason.c_str());
            return platform::kRuntimeErrorStatus;
        }
        city.mapPath = platform::Utf8ToUtf16(map.string());
    }
    // A crowd the map has no room for is said now, not when the game is played.
    if (const auto misfit = CrowdMisfit(city, *dataDirectory)) {
        std::fprintf(stderr, "brackenfold: %s: the map cannot be played: %s\n",
                     platform::Printable(city.mapPath).c_str(), misfit->c_str());
        return platform::kRuntimeErrorStatus;
    }
    const std::string fingerprint = GameDataFingerprint(*dataDirectory, city);
    // Known before the game is played, not when it ends.
    if (commandLine->recordFile && !platform::CanReplace(*commandLine->recordFile, reason)) {
        std::fprintf(stderr, "brackenfold: cannot record to %s: %s\n",
                     platform::Printable(*commandLine->recordFile).c_str(), reason.c_str());
        return platform::kRuntimeErrorStatus;
    }
    std::optional<platform::Replay> replay;
    if (commandLine->replayFile) {
        replay = LoadReplay(*commandLine->replayFile, BRACKENFOLD_VERSION, fingerprint, reason);
        if (!replay) {
            std::fprintf(stderr, "brackenfold: cannot replay %s: %s\n",
                         platform::Printable(*commandLine->replayFile).c_str(), reason.c_str());
            return kReplayFailedStatus;
        }
    }
    if (replay && commandLine->headless) {
        platform::InstallFaultHandlers();
        HeadlessReplay headless(std::move(*replay), *dataDirectory, city);
        const int status = platform::RunReportingErrors([&] { headless.Run(); });
        if (status != 0) {
            return status;
        }
        headless.Game().Replays().TellEnd();
        return headless.Diverged() ? kReplayFailedStatus : 0;
    }

    platform::Input input;
    auto window = platform::desktop::Window::Open(platform::Graphics::kCanvasWidth,
                                                  platform::Graphics::kCanvasHeight, "Brackenfold",
                                                  input, reason, BRACKENFOLD_APP_ID);
    if (!window) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return platform::kRuntimeErrorStatus;
    }
    platform::openal::Audio audio;
    if (!audio.Open(reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
    }
    platform::InstallFaultHandlers();

    platform::desktop::Graphics graphics(*window);
    platform::desktop::Clock clock;
    // Without a place for the state the game plays on and saves nothing, and
    // keeps the last game nowhere either.
    std::optional<platform::Storage> storage;
    const auto stateFile = platform::UserStateFile("brackenfold", kStateFile);
    if (stateFile) {
        storage.emplace(*stateFile);
    }
    platform::Storage* const savedState = storage ? &*storage : nullptr;
    platform::GameClock gameClock;
    const platform::Device device{window.get(), &graphics,  &input,     &audio,
                                  &clock,       savedState, &gameClock, *dataDirectory};
    platform::DeviceScope scope(device);
    window->SetIcon({"icon48.png", "icon128.png", "icon256.png"});

    GameReplays::Options replays;
    replays.program = BRACKENFOLD_VERSION;
    replays.fingerprint = fingerprint;
    if (stateFile) {
        replays.lastGameFile = stateFile->parent_path() / kLastGameFile;
    }
    replays.recordFile = commandLine->recordFile.value_or("");
    replays.replay = std::move(replay);
    replays.tellEnd = true;
    const int status = platform::RunReportingErrors([&] {
        GameTest game;
        game.Init(commandLine->seed, city);
        game.UseReplays(std::move(replays));
        platform::Loop(device, game).Run();
    });
    // Textures go while the GL context still exists, sounds while the audio does.
    ResetGameState();
    audio.Close();
    window.reset();
    return status;
}
