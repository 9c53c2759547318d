// One city frame of the game with its whole crowd of 52 in view (a few of
// them talking), drawn by a real renderer and waited for: on the desktop in
// a window with software OpenGL (under Xvfb), in the browser with WebGL
// (headless Chromium on SwiftShader). The same program for both builds, so
// that their figures compare. Prints percentiles, per frame,
// of the time to submit the frame (the program's part) and of the time
// until it is drawn (a pixel read back waits for the renderer), without
// presenting it.
// Desktop: bench/run_window_bench.sh build/bench/bench_city_frame
// Browser: bench/web_bench.sh (tests/program.html?city_frame)

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "crowdinview.h"
#include "game/crowd.h"
#include "game/gametest.h"
#include "game/investigation.h"
#include "platform/device.h"
#include "platform/gameclock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/openal/audio.h"
#include "platform/storage.h"

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#include <emscripten.h>

#include "platform/web/graphics.h"
#include "platform/web/window.h"
namespace backend = platform::web;
constexpr char kData[] = "/data/";
#else
#include <GL/gl.h>

#include "platform/desktop/graphics.h"
#include "platform/desktop/window.h"
namespace backend = platform::desktop;
constexpr char kData[] = BRACKENFOLD_DATA_DIR "/";
#endif

namespace {

constexpr int kFrames = 300;

double Now() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_now();
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
}

std::unique_ptr<backend::Window> OpenWindow(platform::Input& input, std::string& reason) {
#ifdef __EMSCRIPTEN__
    return backend::Window::Open("#canvas", platform::Graphics::kCanvasWidth,
                                 platform::Graphics::kCanvasHeight, input, reason);
#else
    return backend::Window::Open(platform::Graphics::kCanvasWidth,
                                 platform::Graphics::kCanvasHeight, "Brackenfold", input, reason);
#endif
}

std::unique_ptr<backend::Graphics> MakeGraphics([[maybe_unused]] const backend::Window& window) {
#ifdef __EMSCRIPTEN__
    return std::make_unique<backend::Graphics>();
#else
    return std::make_unique<backend::Graphics>(window);
#endif
}

// On a shared machine the slowest frames are the ones that waited for a
// core; the tenth percentile is the least disturbed figure.
void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s: tenth percentile %.2f ms, median %.2f ms, ninetieth %.2f ms\n", what,
                ms[ms.size() / 10], ms[ms.size() / 2], ms[ms.size() * 9 / 10]);
}

}  // namespace

int main() {
    platform::Input input;
    std::string reason;
    auto window = OpenWindow(input, reason);
    if (!window) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    const auto graphics = MakeGraphics(*window);
    platform::openal::Audio audio;  // never opened: the frame plays nothing
    platform::Storage storage("");  // kept in memory
    // No loop runs here, so no wall clock; the game advances its own.
    platform::GameClock gameClock;
    const platform::Device device{window.get(), graphics.get(), &input,     &audio,
                                  nullptr,      &storage,       &gameClock, kData};
    const platform::DeviceScope scope(device);
    {
        GameTest game;
        // Every frame drawn, even one like the last (the desktop skips those).
        const auto frame = [&] {
            graphics->Invalidate();
            graphics->BeginFrame();
            game.OnFrame();
            graphics->EndFrame();
        };
        const auto tick = [&] {
            game.OnTick();
            input.ClearHits();
        };
        game.Init(7);
        game.OnStart();
        game.SetScene(0);
        while (!game.investigation->Built()) {
            frame();
            tick();
        }
        PutCrowdInView(*game.investigation);
        std::vector<double> submit;
        std::vector<double> drawn;
        for (int i = 0; i < kFrames + 20; ++i) {
            tick();
            const double start = Now();
            frame();
            const double submitted = Now();
            unsigned char pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            const double done = Now();
            // The first frames warm the renderer up.
            if (i >= 20) {
                submit.push_back(submitted - start);
                drawn.push_back(done - start);
            }
        }
        std::printf("city frame, %zu people in view, %d batches\n",
                    game.investigation->GetCrowd()->people.size(), graphics->LastFrameBatches());
        Report("submitted", submit);
        Report("drawn", drawn);
    }
    std::fflush(stdout);
    return 0;
}
