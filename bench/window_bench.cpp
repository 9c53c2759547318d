// One city frame in the real window with software OpenGL: the four tile
// layers of the view, 52 people of four layers each, speech bubbles with
// text, and the labels of the heads-up display. Drawn three ways: every
// picture in a texture of its own (as before texture pages), pictures packed
// into pages (as shipped), and the same quads all from one picture, the
// floor that no packing can beat. Run under Xvfb: bench/run_window_bench.sh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "built_game.h"
#include "platform/desktop/graphics.h"
#include "platform/desktop/window.h"
#include "platform/input.h"

namespace {

// The page size is the one thing the modes change; a page of no size gives
// every picture a texture of its own.
class BenchGraphics : public platform::desktop::Graphics {
  public:
    using platform::desktop::Graphics::Graphics;
    using platform::desktop::Graphics::SetPageSize;
};

enum Mode { kOwnTextures, kPages, kOneTexture };

// The pictures one frame draws from; in kOneTexture mode every one of them
// is the tile set, drawn with the same rectangles.
struct CityPictures {
    std::shared_ptr<platform::Image> tiles;
    std::vector<std::shared_ptr<platform::Image>> bodies, hats, shirts, pants;
    std::shared_ptr<platform::Image> bubble;
    std::shared_ptr<platform::Image> font;
};

std::string Data(const char* name) {
    return std::string(BRACKENFOLD_DATA_DIR "/") + name;
}

CityPictures Load(platform::Graphics& graphics, Mode mode) {
    CityPictures city;
    std::string reason;
    city.tiles = graphics.LoadImage(Data("tileset_1.png"), 1, 0, reason);
    auto pick = [&](const char* name) {
        return mode == kOneTexture ? city.tiles : graphics.LoadImage(Data(name), 1, 0, reason);
    };
    for (const char* name : {"body1.png", "body2.png", "body3.png"}) {
        city.bodies.push_back(pick(name));
    }
    for (const char* name : {"hat1.png", "hat2.png"}) {
        city.hats.push_back(pick(name));
    }
    for (const char* name : {"shirt1.png", "shirt2.png"}) {
        city.shirts.push_back(pick(name));
    }
    for (const char* name : {"pants1.png", "pants2.png"}) {
        city.pants.push_back(pick(name));
    }
    city.bubble = pick("textbox.png");
    city.font = pick("twcen.png");
    return city;
}

// A fixed scatter, the same in every mode and every frame.
unsigned Scatter(unsigned i) {
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    return i ^ (i >> 15);
}

// One tile layer over the view: `percent` of the cells hold a tile.
void DrawTileLayer(platform::Graphics& graphics, const platform::Image& tiles, unsigned layer,
                   unsigned percent) {
    for (int row = 0; row < 11; ++row) {
        for (int column = 0; column < 18; ++column) {
            const unsigned cell = layer * 1000 + static_cast<unsigned>(row * 18 + column);
            if (Scatter(cell) % 100 >= percent) {
                continue;
            }
            const int tile = static_cast<int>(Scatter(cell + 7) % 608);
            graphics.DrawImageRect(tiles, static_cast<float>(column * 48 - 20),
                                   static_cast<float>(row * 48 - 12),
                                   {tile % 16 * 48, tile / 16 * 48, 48, 48}, {});
        }
    }
}

// Fifteen by twenty-two pixel glyphs, sixteen to a row of the font picture.
void DrawText(platform::Graphics& graphics, const platform::Image& font, float x, float y,
              const char* text) {
    for (; *text; ++text, x += 12) {
        const int code = *text - 32;
        graphics.DrawImageRect(font, x, y, {code % 16 * 15, code / 16 * 22, 15, 22}, {});
    }
}

void DrawPeople(platform::Graphics& graphics, const CityPictures& city) {
    static constexpr float kTints[][3] = {{230, 40, 40},  {40, 90, 230},   {40, 180, 60},
                                          {240, 220, 40}, {250, 250, 250}, {40, 40, 40}};
    for (unsigned person = 0; person < 52; ++person) {
        const float x = static_cast<float>(Scatter(person * 4) % 760);
        const float y = static_cast<float>(Scatter(person * 4 + 1) % 400);
        const int cellX = static_cast<int>(person % 3) * 40;
        const int cellY = static_cast<int>(person / 3 % 4) * 60;
        const auto& tint = [&](unsigned layer) {
            const auto& c = kTints[Scatter(person * 4 + layer) % 6];
            graphics.SetColor(c[0], c[1], c[2]);
        };
        graphics.SetColor(255, 255, 255);
        graphics.DrawImageRect(*city.bodies[person % 3], x, y, {cellX, cellY, 40, 60}, {});
        tint(1);
        graphics.DrawImageRect(*city.pants[person % 2], x, y, {cellX, cellY, 40, 60}, {});
        tint(2);
        graphics.DrawImageRect(*city.shirts[person / 2 % 2], x, y, {cellX, cellY, 40, 60}, {});
        tint(3);
        graphics.DrawImageRect(*city.hats[person / 4 % 2], x, y, {cellX, cellY, 40, 60}, {});
    }
    graphics.SetColor(255, 255, 255);
}

void DrawFrame(platform::Graphics& graphics, const CityPictures& city) {
    graphics.BeginFrame();
    graphics.Clear(0, 0, 0);
    DrawTileLayer(graphics, *city.tiles, 0, 100);  // the ground
    DrawTileLayer(graphics, *city.tiles, 1, 40);   // buildings, walls, trees
    DrawTileLayer(graphics, *city.tiles, 2, 15);   // what lies on the ground
    DrawPeople(graphics, city);
    DrawTileLayer(graphics, *city.tiles, 3, 10);  // tree tops over the people
    // Speech bubbles tinted by their speaker, with black text.
    for (int i = 0; i < 4; ++i) {
        const float x = static_cast<float>(60 + i * 180);
        const float y = static_cast<float>(60 + (i % 2) * 150);
        graphics.SetColor(255, 230, 200);
        graphics.DrawImageRect(*city.bubble, x, y, {0, 0, 260, 72}, {}, 0, 0.6f, 0.8f);
        graphics.SetColor(0, 0, 0);
        DrawText(graphics, *city.font, x + 10, y + 8, "He has a hat");
    }
    // The hint bar: a translucent band with white text, then the clock and score.
    graphics.SetColor(0, 0, 0);
    graphics.SetAlpha(0.6f);
    graphics.DrawRect(0, 440, 800, 40);
    graphics.SetAlpha(1);
    graphics.SetColor(255, 255, 255);
    DrawText(graphics, *city.font, 10, 450, "A body was found near the plaza");
    DrawText(graphics, *city.font, 700, 10, "03:25");
    DrawText(graphics, *city.font, 10, 10, "Score 1200");
    graphics.EndFrame();
}

platform::desktop::Window* window = nullptr;

// The process's CPU time per iteration since `start`, as a counter.
void CountProcessCpu(benchmark::State& state, std::clock_t start) {
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["process_cpu_ms"] =
        1000 * seconds / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_CityFrame(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    BenchGraphics graphics(*window);
    if (mode == kOwnTextures) {
        graphics.SetPageSize(0);
    }
    const CityPictures city = Load(graphics, mode);
    if (!city.tiles || !city.font) {
        state.SkipWithError("cannot read the data");
        return;
    }
    // The renderer fills pixels on threads of its own: the CPU time of the
    // whole process is the work a frame costs, and on a machine shared with
    // other jobs it is steadier than the time on the clock.
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        graphics.Invalidate();
        DrawFrame(graphics, city);
        window->PollEvents();
        window->Present();
    }
    CountProcessCpu(state, start);
    state.counters["batches"] = graphics.LastFrameBatches();
}
BENCHMARK(BM_CityFrame)
    ->ArgName("mode")
    ->Arg(kOwnTextures)
    ->Arg(kPages)
    ->Arg(kOneTexture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// The game's own city frame, as the player sees it at the start (`crowd`
// 0) and with the whole crowd in view, some talking (1), in a window of
// `width` x `height` pixels; with the longest frame of the run.
void BM_GameFrame(benchmark::State& state) {
    window->Resize(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    platform::desktop::Graphics graphics(*window);
    BuiltGame built(52, {}, &graphics, window);
    if (state.range(0)) {
        built.CrowdInView();
    }
    const std::clock_t start = std::clock();
    double longest = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        built.Frame();
        window->PollEvents();
        window->Present();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - began)
                                        .count());
    }
    CountProcessCpu(state, start);
    state.counters["batches"] = built.Batches();
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_GameFrame)
    ->ArgNames({"crowd", "width", "height"})
    ->Args({0, 800, 480})
    ->Args({1, 800, 480})
    ->Args({1, 1280, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    platform::Input input;
    std::string reason;
    auto opened = platform::desktop::Window::Open(platform::Graphics::kCanvasWidth,
                                                  platform::Graphics::kCanvasHeight, "Brackenfold",
                                                  input, reason);
    if (!opened) {
        std::puts(reason.c_str());
        return 1;
    }
    window = opened.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
