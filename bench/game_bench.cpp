// One game tick and one city frame on the headless backend, with the game's
// own crowd of 52 and with crowds of 500 and 5,000 on the same city.

#include <benchmark/benchmark.h>

#include "built_game.h"
#include "platform/device.h"
#include "platform/headless/graphics.h"

namespace {

// A fresh game per measurement, one minute of play: a game left running
// for hours would be measured with most of its crowd dead.
void BM_GameTick(benchmark::State& state) {
    BuiltGame built(static_cast<int>(state.range(0)));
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
    ->Iterations(1800)
    ->Unit(benchmark::kMicrosecond);

// One frame: with the whole crowd in view (`crowd` 1: everybody moved onto
// the free cells the view shows, a few of them talking), or the city's
// start view as the player first sees it (0). Overdraw counts the pixels
// the quads cover, over the canvas's.
void BM_CityFrame(benchmark::State& state) {
    BuiltGame built(static_cast<int>(state.range(0)));
    if (state.range(1)) {
        built.CrowdInView();
    }
    for (auto _ : state) {
        built.Frame();
    }
    auto& graphics = static_cast<platform::headless::Graphics&>(platform::CurrentGraphics());
    graphics.BeginFrame();
    built.game.OnFrame();
    graphics.EndFrame();
    double covered = 0;
    const auto quads = graphics.Quads();
    for (const auto& quad : quads) {
        covered += (quad.Right() - quad.Left()) * (quad.Bottom() - quad.Top());
    }
    graphics.Reset();
    state.counters["batches"] = built.Batches();
    state.counters["quads"] = static_cast<double>(quads.size());
    state.counters["overdraw"] =
        covered / (platform::Graphics::kCanvasWidth * platform::Graphics::kCanvasHeight);
}
BENCHMARK(BM_CityFrame)
    ->ArgNames({"people", "crowd"})
    ->Args({52, 0})
    ->Args({52, 1})
    ->Args({500, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
