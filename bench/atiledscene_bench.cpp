// Cost of loading a map of many small tile layers through the tiled scene,
// one step per call as the loading screen drives it, and of refusing a map
// with more tile layers than a map may have. Each layer is 8 x 8 cells of
// CSV, about 210 bytes, so that the file grows with its layers (8,000 of them
// make 1.7 MB) as the maps of many small layers that once held the loading
// screen for minutes did.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/atiledscene.h"
#include "platform/headless/device.h"
#include "platform/runtimeerror.h"

namespace {

// A map of `layers` layers with its tile picture, in a folder of its own
// that goes with it.
struct LayeredMap {
    LayeredMap(int layers, platform::headless::Device& device)
        : folder(std::filesystem::temp_directory_path() /
                 ("brackenfold-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "layers.tmx").string();
        path.assign(file.begin(), file.end());
        std::ofstream out(file);
        out << "<map tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" name=\"t\">"
               "<image source=\"tiles.png\"/></tileset>\n";
        std::string cells;
        for (int i = 0; i < 64; ++i) {
            cells += (i ? "," : "") + std::to_string(1 + i % 9);
        }
        for (int i = 0; i < layers; ++i) {
            out << " <layer name=\"layer " << i
                << "\" width=\"8\" height=\"8\"><data encoding=\"csv\">" << cells
                << "</data></layer>\n";
        }
        out << "</map>\n";
        device.graphics.AddImage((folder / "tiles.png").string(), 48, 48);
    }
    ~LayeredMap() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::u16string path;
};

// Every step, from reading the file to the last layer; the counter is per layer.
void BM_LoadLayers(benchmark::State& state) {
    platform::headless::Device device{"headless.state", std::filesystem::temp_directory_path()};
    const int layers = static_cast<int>(state.range(0));
    const LayeredMap map(layers, device);
    for (auto _ : state) {
        ATiledScene scene;
        scene.Init(map.path, false);
        while (!scene.IsLoaded()) {
            scene.LoadingProgress();
        }
        benchmark::DoNotOptimize(scene.layers.data());
    }
    state.counters["per layer"] = benchmark::Counter(
        static_cast<double>(layers),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadLayers)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// A map of 8,000 layers: refused at the step that reads it.
void BM_RefuseTooManyLayers(benchmark::State& state) {
    platform::headless::Device device{"headless.state", std::filesystem::temp_directory_path()};
    const LayeredMap map(8000, device);
    for (auto _ : state) {
        ATiledScene scene;
        scene.Init(map.path, false);
        try {
            while (!scene.IsLoaded()) {
                scene.LoadingProgress();
            }
        } catch (const platform::RuntimeError&) {
        }
    }
}
BENCHMARK(BM_RefuseTooManyLayers)->Unit(benchmark::kMillisecond);

}  // namespace
