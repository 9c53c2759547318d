// Loading the city through the tiled scene, and a map four times its size
// (the city repeated 2 x 2), every step from reading the file to the last
// layer; and one frame of the city whose layers sit three groups deep
// against the same city with its layers side by side.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/acamera.h"
#include "framework/atiledscene.h"
#include "platform/headless/device.h"
#include "platform/text.h"
#include "tiledcity.h"

namespace {

const std::filesystem::path kData = BRACKENFOLD_DATA_DIR;

void Load(ATiledScene& scene, const std::filesystem::path& map) {
    scene.Init(platform::Utf8ToUtf16(map.string()), false);
    while (!scene.IsLoaded()) {
        scene.LoadingProgress();
    }
}

void BM_LoadCity(benchmark::State& state) {
    platform::headless::Device device{"headless.state", kData};
    const int copies = static_cast<int>(state.range(0));
    const auto map = TiledCity::Copies(kData, copies, copies);
    for (auto _ : state) {
        ATiledScene scene;
        Load(scene, map);
        benchmark::DoNotOptimize(scene.layers.data());
    }
}
BENCHMARK(BM_LoadCity)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The city's file with its layers inside three groups (that show them as
// they are), beside it.
std::filesystem::path Grouped(const std::filesystem::path& city) {
    std::ifstream in(city, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string map = text.str();
    map.insert(map.find(" <layer"), "<group name=\"a\"><group name=\"b\"><group name=\"c\">\n");
    map.insert(map.rfind("</map>"), "</group></group></group>\n");
    const auto grouped = city.parent_path() / "grouped.tmx";
    std::ofstream(grouped, std::ios::binary) << map;
    return grouped;
}

void BM_CityFrameInGroups(benchmark::State& state) {
    platform::headless::Device device{"headless.state", kData};
    const auto city = TiledCity::Copies(kData, 1, 1);
    ATiledScene scene;
    Load(scene, state.range(0) ? Grouped(city) : city);
    auto camera = std::make_shared<ACamera>();
    camera->Init(800, 430);
    camera->SetX(17);
    camera->SetY(29);
    scene.cameras.push_back(camera);
    for (auto _ : state) {
        scene.Render();
        device.graphics.Reset();
    }
}
BENCHMARK(BM_CityFrameInGroups)->ArgName("grouped")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
