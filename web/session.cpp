#include "web/session.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/application.h"
#include "platform/device.h"
#include "platform/faults.h"
#include "platform/gameclock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "platform/openal/audio.h"
#include "platform/web/clock.h"
#include "platform/web/graphics.h"
#include "platform/web/storage.h"
#include "platform/web/window.h"

namespace {

// Everything the application runs on, for as long as the page shows it.
struct Session {
    platform::Input input;
    std::unique_ptr<platform::web::Window> window;
    platform::openal::Audio audio;
    std::unique_ptr<platform::web::Graphics> graphics;
    platform::web::Clock clock;
    platform::GameClock gameClock;
    platform::web::Storage storage{"brackenfold.state"};
    platform::Device device;
    std::unique_ptr<platform::DeviceScope> scope;
    std::unique_ptr<platform::Application> application;
    std::unique_ptr<platform::Loop> loop;
    // The browser's frames drive the loop.
    bool running = false;
};

Session* session = nullptr;

// The application is over for this page: a runtime error, or it asked to
// close. The canvas and the audio stay for another one the page may start.
void End(int status) {
    emscripten_cancel_main_loop();
    session->running = false;
    TellPage(status);
}

// Makes room for another application: one still running stops as it would
// when the desktop's program is stopped (a game in play is recorded).
void Clear() {
    if (session->running) {
        emscripten_cancel_main_loop();
        session->running = false;
        platform::RunReportingErrors([] { session->application->OnStop(); });
    }
    session->loop.reset();
    session->application.reset();
    // What the last one made on the device goes, while the context exists:
    // the next one starts on a fresh scope of the same device.
    session->scope.reset();
    session->scope = std::make_unique<platform::DeviceScope>(session->device);
    session->input.ReleaseAll();
}

void Pass() {
    const int status = platform::RunReportingErrors([] { session->loop->Pass(); });
    if (status != 0 || !session->loop->Running()) {
        End(status);
    }
}

// Everything an application runs on, made once for the page; nothing when
// the canvas cannot be drawn on (and `reason` says why).
bool Open(std::string& reason) {
    session = new Session;
    session->window =
        platform::web::Window::Open("#canvas", platform::Graphics::kCanvasWidth,
                                    platform::Graphics::kCanvasHeight, session->input, reason);
    if (!session->window) {
        delete session;
        session = nullptr;
        return false;
    }
    std::string silent;
    if (!session->audio.Open(silent)) {
        std::fprintf(stderr, "%s\n", silent.c_str());
    }
    session->graphics = std::make_unique<platform::web::Graphics>();
    session->device = {
        session->window.get(), session->graphics.get(), &session->input,     &session->audio,
        &session->clock,       &session->storage,       &session->gameClock, "/data/"};
    session->scope = std::make_unique<platform::DeviceScope>(session->device);
    // A hidden tab gets no frames: the pass that notices it runs at once.
    session->window->OnVisibilityChange([] {
        if (session->running) {
            Pass();
        }
    });
    return true;
}

}  // namespace

void TellPage(int status) {
    std::fflush(stdout);
    EM_ASM(
        {
            if (Module.onGameEnd)
                Module.onGameEnd($0);
        },
        status);
}

int RunInPage(const std::function<std::unique_ptr<platform::Application>()>& make) {
    if (session) {
        Clear();
    } else if (std::string reason; !Open(reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        TellPage(platform::kRuntimeErrorStatus);
        return platform::kRuntimeErrorStatus;
    }
    const int status = platform::RunReportingErrors([&] {
        session->application = make();
        session->loop = std::make_unique<platform::Loop>(session->device, *session->application);
        session->loop->Start();
    });
    if (status != 0) {
        End(status);
        return status;
    }
    session->running = true;
    emscripten_set_main_loop(Pass, 0, false);
    return 0;
}
