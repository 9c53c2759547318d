// Entry point: the window, the audio device, fault handling, and the loop
// that runs the game until the window closes.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "game/commandline.h"
#include "game/gamereplays.h"
#include "game/gamesetup.h"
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
    int status = 0;
    auto setup = PrepareGames(*commandLine, *dataDirectory, reason, status);
    if (!setup) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return status;
    }
    if (setup->replays.replay && commandLine->headless) {
        platform::InstallFaultHandlers();
        HeadlessReplay headless(std::move(*setup->replays.replay), *dataDirectory, setup->city);
        status = platform::RunReportingErrors([&] { headless.Run(); });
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
    std::optional<platform::DeviceScope> scope(std::in_place, device);
    window->SetIcon({"icon48.png", "icon128.png", "icon256.png"});

    if (stateFile) {
        setup->replays.lastGameFile = stateFile->parent_path() / kLastGameFile;
    }
    status = platform::RunReportingErrors([&] {
        GameTest game;
        game.Init(setup->seed, setup->city);
        game.UseReplays(std::move(setup->replays));
        platform::Loop(device, game).Run();
    });
    // What was made on the device (textures, sounds) goes while the GL
    // context and the audio still exist.
    scope.reset();
    audio.Close();
    window.reset();
    return status;
}
