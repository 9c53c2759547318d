// Cost of the people's part of a game tick: N dressed people (body, hat,
// shirt, trousers) wandering a step at a time as ordinary people do, each
// updated by its layer (speech timer, movement, steering, animation of every
// layer) and its collision box resolved, with a tenth of them following
// another person.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/aimagelibrary.h"
#include "framework/alayer.h"
#include "game/character.h"
#include "platform/headless/device.h"
#include "platform/random.h"

namespace {

void BM_PeopleTick(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::headless::Device device;
    for (const char* sheet : {"body1.png", "hat1.png", "shirt1.png", "pants1.png"}) {
        device.graphics.AddImage(sheet, 120, 240);
    }
    platform::SeedRandom(1234);
    ALayer layer;
    layer.Init();
    layer.SetCollisionGrid(150, 150);
    std::vector<std::shared_ptr<Character>> people;
    for (int n = 0; n < count; ++n) {
        auto person = std::make_shared<Character>();
        person->Setup(u"body1.png", 40, 60, nullptr);
        person->SetHat(u"hat1.png", 40, 60, 0, 0);
        person->SetShirt(u"shirt1.png", 40, 60, 0, 0);
        person->SetPants(u"pants1.png", 40, 60, 0, 0);
        person->position->x = platform::Random(-1400, 1400);
        person->position->y = platform::Random(-1000, 1000);
        layer.drawables.push_back(person);
        layer.AddCollider(person->collisionBox);
        people.push_back(person);
    }
    for (int n = 0; n + 1 < count; n += 10) {
        people[n]->Follow(people[n + 1]);
    }

    for (auto _ : state) {
        for (const auto& person : people) {
            if (!person->IsWalking() && !person->FollowedPerson()) {
                person->WalkDirection(static_cast<int>(platform::Random(4)));
            }
        }
        layer.Update(33, nullptr);
        device.gameClock.Advance(33);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_person"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ResetImageLibrary();
}

BENCHMARK(BM_PeopleTick)->Arg(52)->Arg(500)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
