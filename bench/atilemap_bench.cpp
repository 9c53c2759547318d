// Cost of drawing the city: every tile layer of data/crimecity.tmx rendered
// through the game's 800 x 430 camera at several places, and the same view
// over a map four times larger (the city repeated 2 x 2). The counters show
// that the tiles a frame visits and draws follow the view, not the map, and
// how many batches (draw calls) a frame takes.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/acamera.h"
#include "framework/atiledscene.h"
#include "framework/atilemap.h"
#include "platform/files.h"
#include "platform/headless/device.h"

namespace {

// A tile map that counts the cells its drawing looks at.
class CountingMap : public ATileMap {
  public:
    int GetTile(int col, int row) const override {
        ++visits;
        return ATileMap::GetTile(col, row);
    }
    mutable long long visits = 0;
};

struct City {
    platform::headless::Device device{"headless.state", BRACKENFOLD_DATA};
    // Index 0: the city's layers; index 1: the same four times larger.
    std::vector<std::shared_ptr<CountingMap>> layers[2];
};

City& TheCity() {
    static City* city = [] {
        auto* made = new City;
        ATiledScene scene;
        scene.Init(u"crimecity.tmx", false);
        while (!scene.IsLoaded()) {
            scene.LoadingProgress();
        }
        for (const auto& layer : scene.layers) {
            const auto& source = static_cast<const ATileMap&>(*layer->drawables.at(0));
            for (int repeat = 1; repeat <= 2; ++repeat) {
                auto map = std::make_shared<CountingMap>();
                map->Init(source.tileSet, source.Columns() * repeat, source.Rows() * repeat);
                for (int row = 0; row < map->Rows(); ++row) {
                    for (int col = 0; col < map->Columns(); ++col) {
                        const int c = col % source.Columns();
                        const int r = row % source.Rows();
                        map->SetFlippedTile(col, row, source.GetTile(c, r), source.GetFlips(c, r));
                    }
                }
                made->layers[repeat - 1].push_back(map);
            }
        }
        return made;
    }();
    return *city;
}

// Camera places: the map's centre, a view starting mid-tile, and the two
// corners the limits stop the view at.
void PlaceCamera(ACamera& camera, const ATileMap& map, int place) {
    camera.Init(800, 430);
    const ARectangle& p = *map.position;
    camera.SetLimits(p.Left(), p.Top(), p.Right(), p.Bottom());
    const float spots[][2] = {{0, 0}, {17, 29}, {-1e6f, -1e6f}, {1e6f, 1e6f}};
    camera.SetX(spots[place][0]);
    camera.SetY(spots[place][1]);
}

void BM_CityRender(benchmark::State& state) {
    City& city = TheCity();
    const auto& layers = city.layers[state.range(0)];
    ACamera camera;
    PlaceCamera(camera, *layers[0], static_cast<int>(state.range(1)));
    auto& graphics = city.device.graphics;
    long long visits = 0;
    long long drawn = 0;
    long long batches = 0;
    for (auto _ : state) {
        for (const auto& map : layers) {
            map->visits = 0;
            map->Render(&camera);
            visits += map->visits;
        }
        state.PauseTiming();
        for (const auto& call : graphics.Calls()) {
            drawn += static_cast<long long>(call.quads.size());
        }
        batches += static_cast<long long>(graphics.Calls().size());
        graphics.Reset();
        state.ResumeTiming();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["cells"] = static_cast<double>(layers[0]->Columns() * layers[0]->Rows());
    state.counters["visited"] = static_cast<double>(visits) / frames;
    state.counters["drawn"] = static_cast<double>(drawn) / frames;
    state.counters["batches"] = static_cast<double>(batches) / frames;
}
// Args: map (0 the city, 1 four times larger), camera place (see PlaceCamera).
BENCHMARK(BM_CityRender)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->ArgNames({"map", "place"})
    ->Unit(benchmark::kMicrosecond);

// Batches one tile layer takes on its own, through the camera at the centre.
void BM_BatchesPerLayer(benchmark::State& state) {
    City& city = TheCity();
    const auto& map = city.layers[0][state.range(0)];
    ACamera camera;
    PlaceCamera(camera, *map, 0);
    auto& graphics = city.device.graphics;
    long long batches = 0;
    for (auto _ : state) {
        map->Render(&camera);
        state.PauseTiming();
        batches += static_cast<long long>(graphics.Calls().size());
        graphics.Reset();
        state.ResumeTiming();
    }
    state.counters["batches"] =
        static_cast<double>(batches) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BatchesPerLayer)->DenseRange(0, 3)->ArgName("layer")->Unit(benchmark::kMicrosecond);

}  // namespace
