// Recording a game's input costs next to nothing per tick: a tick without
// input only compares the keys and allocates nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input.h"
#include "platform/replay.h"
#include "platform/replayplayer.h"
#include "platform/replayrecorder.h"

namespace {

std::atomic<long long> allocations{0};

// Allocations per iteration of the benchmark, counted while it ran.
class CountAllocations {
  public:
    explicit CountAllocations(benchmark::State& state) : state_(state), start_(allocations) {}
    ~CountAllocations() {
        state_.counters["allocations"] = benchmark::Counter(
            static_cast<double>(allocations - start_), benchmark::Counter::kAvgIterations);
    }

  private:
    benchmark::State& state_;
    long long start_;
};

void BM_RecordTickWithoutInput(benchmark::State& state) {
    platform::Input input;
    input.Press('D');  // held all along: no change from tick to tick
    platform::ReplayRecorder recorder("0.1.0", 1234, "0123456789abcdef");
    recorder.Tick(input);
    input.ClearHits();
    CountAllocations count(state);
    // Nothing changes, so there are no hits for the loop to clear either.
    for (auto _ : state) {
        recorder.Tick(input);
    }
}
BENCHMARK(BM_RecordTickWithoutInput);

// The worst a hand can do: a key pressed or released before every tick.
void BM_RecordTickWithInput(benchmark::State& state) {
    platform::Input input;
    platform::ReplayRecorder recorder("0.1.0", 1234, "0123456789abcdef");
    bool down = false;
    CountAllocations count(state);
    for (auto _ : state) {
        down = !down;
        down ? input.Press('D') : input.Release('D');
        recorder.Tick(input);
        input.ClearHits();
    }
}
BENCHMARK(BM_RecordTickWithInput);

void BM_PlayTick(benchmark::State& state) {
    platform::Replay replay;
    replay.endTick = platform::Replay::kMaxTick;
    for (int tick = 0; tick < 100000; tick += 30) {
        replay.events.push_back({tick, platform::ReplayEvent::Kind::kPress, 'D', 0, 0, {}});
        replay.events.push_back({tick + 15, platform::ReplayEvent::Kind::kRelease, 'D', 0, 0, {}});
    }
    platform::ReplayPlayer player(replay);
    platform::Input input;
    CountAllocations count(state);
    for (auto _ : state) {
        player.Tick(input);
        input.ClearHits();
    }
}
BENCHMARK(BM_PlayTick);

}  // namespace

// Every allocation of the program is counted; the replacement pairs malloc
// with free, which GCC cannot see through the operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
