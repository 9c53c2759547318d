// One game tick and one city frame on the headless backend, with the game's
// own crowd of 52 and with crowds of 500 and 5,000 on the same city; and a
// ten-minute game, recorded, played again without a window.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/acamera.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/fingerprint.h"
#include "game/gamestate.h"
#include "game/gametest.h"
#include "game/headless/headlessreplay.h"
#include "game/investigation.h"
#include "platform/files.h"
#include "platform/headless/device.h"
#include "platform/input.h"
#include "platform/replay.h"

namespace {

// A built game in the city, seeded, with `people` people in all; recorded
// to `recording` when one is named.
class BuiltGame {
  public:
    explicit BuiltGame(int people, const std::filesystem::path& recording = {})
        : device_("bench.state", BRACKENFOLD_DATA_DIR) {
        game.Init(1234);
        if (!recording.empty()) {
            GameReplays::Options options;
            options.program = BRACKENFOLD_VERSION;
            options.fingerprint = GameDataFingerprint(BRACKENFOLD_DATA_DIR);
            options.lastGameFile = recording;
            game.UseReplays(std::move(options));
        }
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

    // The game advances its own clock by one tick's time.
    void Tick() {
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
    platform::Input& Input() { return device_.input; }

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
    const auto text = platform::ReadFile(file, error).value_or("");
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
