// One game tick and one city frame on the headless backend, with the game's
// own crowd of 52 and with crowds of 500 and 5,000 on the same city.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/acamera.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/gamestate.h"
#include "game/gametest.h"
#include "game/investigation.h"
#include "platform/headless/device.h"

namespace {

constexpr int kTickMs = 33;

// A built game in the city, seeded, with `people` people in all.
class BuiltGame {
  public:
    explicit BuiltGame(int people) : device_("bench.state", BRACKENFOLD_DATA_DIR) {
        game.Init(1234);
        game.OnStart();
        game.SetScene(0);
        while (!game.investigation->built) {
            Frame();
            Tick();
        }
        const Investigation& city = *game.investigation;
        for (int i = static_cast<int>(city.crowd->people.size()); i < people; ++i) {
            city.crowd->AddPerson(city.spawnPoints, nullptr);
        }
        // The view over the middle of the city, where most people walk.
        Frame();
    }
    ~BuiltGame() { ResetGameState(); }

    void Tick() {
        device_.clock.AdvanceMillisecs(kTickMs);
        game.OnTick();
        device_.input.ClearHits();
    }
    void Frame() {
        device_.graphics.BeginFrame();
        game.OnFrame();
        device_.graphics.EndFrame();
        device_.graphics.Reset();
    }
    int Batches() const { return device_.graphics.LastFrameBatches(); }

    GameTest game;

  private:
    platform::headless::Device device_;
};

void BM_GameTick(benchmark::State& state) {
    BuiltGame built(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        built.Tick();
    }
    state.counters["per_person_ns"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameTick)->Arg(52)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The whole crowd in view: everybody moved onto the free cells the view
// shows, a few of them talking.
void BM_CityFrame(benchmark::State& state) {
    BuiltGame built(static_cast<int>(state.range(0)));
    const Investigation& game = *built.game.investigation;
    std::vector<AVector2d> inView;
    for (const auto& point : game.spawnPoints) {
        if (game.camera->IsVisible(ARectangle(point.x, point.y, 20, 30))) {
            inView.push_back(point);
        }
    }
    const auto& people = game.crowd->people;
    for (std::size_t i = 0; i < people.size(); ++i) {
        people[i]->position->x = inView[i % inView.size()].x;
        people[i]->position->y = inView[i % inView.size()].y;
        if (i % 13 == 0) {
            people[i]->Say(u"He has green pants", 0xFFFF00, true);
        }
    }
    built.Tick();
    for (auto _ : state) {
        built.Frame();
    }
    state.counters["batches"] = built.Batches();
}
BENCHMARK(BM_CityFrame)->Arg(52)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
