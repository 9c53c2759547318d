// Draws a fixed scene of translucent, transparent and additive drawing over
// known colours in a real window, until it is closed or stopped, so that a
// test can capture the window and check the mixed pixel values.
// Usage: window_probe <directory with half.png and solid.png>
// half.png: 40 x 40, left half fully transparent, right half opaque blue.
// solid.png: 40 x 40, opaque green, no alpha channel. Loaded in this order,
// the two share a texture page with solid.png right of half.png's blue edge.
// tiles.png: two 48 x 48 cells side by side, the first plain grey, the
// second white; the probe lays a field of the grey one, as a map lays its
// ground, so that a seam along the tile edges would show in the grey.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/desktop/graphics.h"
#include "platform/desktop/window.h"
#include "platform/input.h"
#include "platform/loop.h"

namespace {

void OnStopSignal(int) {
    platform::RequestStop();
}

void DrawScene(platform::Graphics& graphics, const platform::Image& half,
               const platform::Image& solid, const platform::Image& tiles) {
    graphics.Clear(255, 0, 0);

    // Transparent pixels leave the red background, opaque ones replace it.
    graphics.DrawImage(half, 50, 50, {}, 0, 2, 2);
    // Half-transparent blue over red.
    graphics.SetColor(0, 0, 255);
    graphics.SetAlpha(0.5f);
    graphics.DrawRect(200, 50, 80, 80);
    // An opaque picture at alpha 0.5, and at alpha 1.
    graphics.SetColor(255, 255, 255);
    graphics.DrawImage(solid, 350, 50, {}, 0, 2, 2);
    graphics.SetAlpha(1);
    graphics.DrawImage(solid, 500, 50, {}, 0, 2, 2);

    // Additive light over grey: a flat colour, and a picture whose
    // transparent half adds nothing.
    graphics.SetColor(100, 100, 100);
    graphics.DrawRect(50, 200, 400, 80);
    graphics.SetBlend(platform::Graphics::kBlendAdditive);
    graphics.SetColor(100, 50, 0);
    graphics.DrawRect(50, 200, 80, 80);
    graphics.SetColor(255, 255, 255);
    graphics.DrawImage(half, 200, 200, {}, 0, 2, 2);
    graphics.SetBlend(platform::Graphics::kBlendAlpha);

    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            graphics.DrawImageRect(tiles, static_cast<float>(560 + column * 48),
                                   static_cast<float>(300 + row * 48), {0, 0, 48, 48}, {});
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: window_probe <picture directory>\n", stderr);
        return 2;
    }
    platform::Input input;
    std::string reason;
    auto window = platform::desktop::Window::Open(platform::Graphics::kCanvasWidth,
                                                  platform::Graphics::kCanvasHeight, "Blend probe",
                                                  input, reason);
    if (!window) {
        std::puts(reason.c_str());
        return 1;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    const std::string directory = argv[1];
    platform::desktop::Graphics graphics(*window);
    auto half = graphics.LoadImage(directory + "/half.png", 1, 0, reason);
    auto solid = half ? graphics.LoadImage(directory + "/solid.png", 1, 0, reason) : nullptr;
    auto tiles = solid ? graphics.LoadImage(directory + "/tiles.png", 1, 0, reason) : nullptr;
    if (!tiles) {
        std::printf("cannot load the probe's pictures: %s\n", reason.c_str());
        return 1;
    }
    while (!window->ShouldClose() && !platform::StopRequested()) {
        window->PollEvents();
        window->RefreshSize();
        if (window->TakeRedraw()) {
            graphics.Invalidate();
        }
        graphics.BeginFrame();
        DrawScene(graphics, *half, *solid, *tiles);
        if (graphics.EndFrame()) {
            window->Present();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
