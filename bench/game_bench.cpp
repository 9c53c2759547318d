// One game tick with crowds of 52, 500, 5,000 and 20,000 on maps that hold them;
// one city frame on the headless backend, with the game's own crowd of 52
// and a crowd of 500 on the same city, and on a map four times its area; and
// a ten-minute game, recorded, played again without a window.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "built_game.h"
#include "framework/acamera.h"
#include "framework/atilemap.h"
#include "game/headless/headlessreplay.h"
#include "game/investigation.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/headless/graphics.h"
#include "platform/input.h"
#include "platform/replay.h"
#include "tiledcity.h"

namespace {

// The batches, quads and overdraw of one more frame. Overdraw counts the
// pixels the quads fill, over the canvas's: a quad's part outside its
// batch's clip or the canvas is never filled (`quad_area` counts it anyway).
void CountOneFrame(BuiltGame& built, benchmark::State& state) {
    auto& graphics = static_cast<platform::headless::Graphics&>(platform::CurrentGraphics());
    graphics.BeginFrame();
    built.game.OnFrame();
    graphics.EndFrame();
    constexpr float kCanvasWidth = platform::Graphics::kCanvasWidth;
    constexpr float kCanvasHeight = platform::Graphics::kCanvasHeight;
    double area = 0;
    double filled = 0;
    std::size_t quads = 0;
    for (const auto& call : graphics.Calls()) {
        const platform::Rect& clip = call.scissor;
        for (const auto& quad : call.quads) {
            area += (quad.Right() - quad.Left()) * (quad.Bottom() - quad.Top());
            const float left = std::max({quad.Left(), clip.x, 0.0f});
            const float right = std::min({quad.Right(), clip.x + clip.width, kCanvasWidth});
            const float top = std::max({quad.Top(), clip.y, 0.0f});
            const float bottom = std::min({quad.Bottom(), clip.y + clip.height, kCanvasHeight});
            if (right > left && bottom > top) {
                filled += (right - left) * (bottom - top);
            }
        }
        quads += call.quads.size();
    }
    graphics.Reset();
    state.counters["batches"] = built.Batches();
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["overdraw"] = filled / (kCanvasWidth * kCanvasHeight);
    state.counters["quad_area"] = area / (kCanvasWidth * kCanvasHeight);
}

// A fresh game per measurement, one minute of play: a game left running
// for hours would be measured with most of its crowd dead. Crowds up to
// 5,000 play on the same map, the city's streets four across and three down
// inside one wall (10,968 free cells, 190 x 90 cells), so that 5,000 people
// stand as far apart as 52 do in the city and only the crowd changes; 20,000
// need the streets eight across and six down (43,872 free cells), where they
// stand as far apart as 5,000 do on the smaller map.
void BM_GameTick(benchmark::State& state) {
    static const std::filesystem::path map = TiledCity::Joined(BRACKENFOLD_DATA_DIR, 4, 3);
    static const std::filesystem::path largeMap = TiledCity::Joined(BRACKENFOLD_DATA_DIR, 8, 6);
    CityChoice city;
    city.mapPath = (state.range(0) > 5000 ? largeMap : map).u16string();
    city.crowd = static_cast<int>(state.range(0));
    BuiltGame built(city);
    for (auto _ : state) {
        built.Tick();
    }
    state.counters["per_person_ns"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameTick)
    ->Arg(52)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(1800)
    ->Unit(benchmark::kMicrosecond);

// One frame: with the whole crowd in view (`crowd` 1: everybody moved onto
// the free cells the view shows, a few of them talking), or the city's
// start view as the player first sees it (0).
void BM_CityFrame(benchmark::State& state) {
    BuiltGame built(static_cast<int>(state.range(0)));
    if (state.range(1)) {
        built.CrowdInView();
    }
    for (auto _ : state) {
        built.Frame();
    }
    CountOneFrame(built, state);
}
BENCHMARK(BM_CityFrame)
    ->ArgNames({"people", "crowd"})
    ->Args({52, 0})
    ->Args({52, 1})
    ->Args({500, 1})
    ->Unit(benchmark::kMicrosecond);

// One frame of the game's start view (the crowd of 52 as it starts) on the
// city (`copies` 1) or on four copies of it, two across and two down: the
// view moved onto the first copy's middle, so it shows what it shows in the
// city, and only the map's size differs. Both are written out the same way,
// so their pictures have names of the same length: the headless backend
// copies each quad's picture name, and a longer one costs an allocation.
void BM_MapFrame(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    CityChoice city;
    city.mapPath = TiledCity::Copies(BRACKENFOLD_DATA_DIR, copies, copies).u16string();
    BuiltGame built(city);
    const ARectangle& map = *built.game.investigation->CollisionMap()->position;
    const float copyWidth = 2 * map.halfWidth / static_cast<float>(copies);
    const float copyHeight = 2 * map.halfHeight / static_cast<float>(copies);
    ACamera& camera = *built.game.investigation->Camera();
    camera.SetX(map.Left() + copyWidth / 2);
    camera.SetY(map.Top() + copyHeight / 2);
    for (auto _ : state) {
        built.Frame();
    }
    CountOneFrame(built, state);
    state.counters["map_cells"] =
        static_cast<double>(built.game.investigation->CollisionMap()->Columns() *
                            built.game.investigation->CollisionMap()->Rows());
}
BENCHMARK(BM_MapFrame)->ArgName("copies")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

constexpr int kTenMinutes = 10 * 60 * 30;

// Ten minutes of a busy player: the view scrolled a second at a time in
// every direction in turn, a click on somebody or nothing every five
// seconds, a pause now and then; no accusation, so the game runs on. The
// recording, and its size in bytes.
platform::Replay RecordTenMinutes(std::size_t& bytes) {
    const auto file = std::filesystem::temp_directory_path() / "bench-ten-minutes.replay";
    {
        BuiltGame built(52, file);
        std::mt19937 random(7);
        const int arrows[] = {platform::key::kRight, platform::key::kDown, platform::key::kLeft,
                              platform::key::kUp};
        platform::Input& input = built.Input();
        for (int tick = 0; tick < kTenMinutes; ++tick) {
            if (tick % 60 == 0) {
                input.Press(arrows[tick / 60 % 4]);
            } else if (tick % 60 == 30) {
                input.Release(arrows[tick / 60 % 4]);
            }
            if (tick % 150 == 75) {
                input.MoveMouse(static_cast<float>(random() % 800),
                                static_cast<float>(random() % 420));
                input.Press(platform::key::kMouseLeft);
                input.Release(platform::key::kMouseLeft);
            }
            if (tick % 1800 == 900 || tick % 1800 == 960) {
                input.Press(platform::key::kP);
                input.Release(platform::key::kP);
            }
            built.Tick();
        }
        built.game.OnStop();
    }
    std::string error;
    const auto text = platform::ReadFile(file, error, platform::kMaxTextFileBytes).value_or("");
    std::filesystem::remove(file);
    bytes = text.size();
    return platform::ParseReplay(text, error).value_or(platform::Replay{});
}

void BM_ReplayTenMinutesHeadless(benchmark::State& state) {
    std::size_t bytes = 0;
    const platform::Replay replay = RecordTenMinutes(bytes);
    bool diverged = false;
    for (auto _ : state) {
        HeadlessReplay headless(replay, BRACKENFOLD_DATA_DIR);
        benchmark::DoNotOptimize(headless.Run());
        diverged = diverged || headless.Diverged();
    }
    state.counters["replay_bytes"] = static_cast<double>(bytes);
    state.counters["events"] = static_cast<double>(replay.events.size());
    state.counters["diverged"] = diverged;
}
BENCHMARK(BM_ReplayTenMinutesHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
