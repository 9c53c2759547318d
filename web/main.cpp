// Entry point of the game in a web page: the browser's services, the game,
// and the loop, which the browser's frames drive once main has returned.

#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "game/commandline.h"
#include "game/gamestate.h"
#include "game/gametest.h"
#include "platform/device.h"
#include "platform/faults.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "platform/openal/audio.h"
#include "platform/web/clock.h"
#include "platform/web/graphics.h"
#include "platform/web/storage.h"
#include "platform/web/window.h"

namespace {

// Everything the game runs on, for as long as the page shows it.
struct Session {
    platform::Input input;
    std::unique_ptr<platform::web::Window> window;
    platform::openal::Audio audio;
    std::unique_ptr<platform::web::Graphics> graphics;
    platform::web::Clock clock;
    platform::web::Storage storage{"brackenfold.state"};
    platform::Device device;
    std::unique_ptr<platform::DeviceScope> scope;
    std::unique_ptr<GameTest> game;
    std::unique_ptr<platform::Loop> loop;
};

Session* session = nullptr;

// The page shows that the game is over, and why from what it printed last.
void TellPage(int status) {
    std::fflush(stdout);
    EM_ASM(
        {
            if (Module.onGameEnd)
                Module.onGameEnd($0);
        },
        status);
}

// The game is over for this page: a runtime error, or the game asked to close.
void End(int status) {
    emscripten_cancel_main_loop();
    // Textures go while the context still exists, sounds while the audio does.
    ResetGameState();
    session->audio.Close();
    TellPage(status);
}

void Pass() {
    const int status = platform::RunReportingErrors([] { session->loop->Pass(); });
    if (status != 0 || !session->loop->Running()) {
        End(status);
    }
}

}  // namespace

// The page passes the query of its address as arguments: "?seed=7" is --seed 7.
int main(int argc, char** argv) {
    const auto commandLine = CommandLine::Parse({argv + 1, argv + argc});
    if (commandLine.action == CommandLine::Action::kUsageError) {
        std::printf("%s\n", commandLine.error.c_str());
        TellPage(kUsageErrorStatus);
        return kUsageErrorStatus;
    }
    session = new Session;
    std::string error;
    session->window =
        platform::web::Window::Open("#canvas", platform::Graphics::kCanvasWidth,
                                    platform::Graphics::kCanvasHeight, session->input, error);
    if (!session->window) {
        std::printf("%s\n", error.c_str());
        TellPage(platform::kRuntimeErrorStatus);
        return platform::kRuntimeErrorStatus;
    }
    if (const auto audioError = session->audio.Open()) {
        std::printf("%s\n", audioError->c_str());
    }
    session->graphics = std::make_unique<platform::web::Graphics>();
    session->device = {
        session->window.get(), session->graphics.get(), &session->input, &session->audio,
        &session->clock,       &session->storage,       "/data/"};
    session->scope = std::make_unique<platform::DeviceScope>(session->device);
    // A hidden tab gets no frames: the pass that notices it runs at once.
    session->window->OnVisibilityChange(Pass);

    const int status = platform::RunReportingErrors([&] {
        session->game = std::make_unique<GameTest>();
        session->game->Init(commandLine.seed);
        session->loop = std::make_unique<platform::Loop>(session->device, *session->game);
        session->loop->Start();
    });
    if (status != 0) {
        End(status);
        return status;
    }
    emscripten_set_main_loop(Pass, 0, false);
    return 0;
}
