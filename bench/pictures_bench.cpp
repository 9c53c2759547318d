// Decoding the shipped pictures: the largest PNG (the city's tile set) and
// the one JPEG, from bytes in memory to RGBA, as the renderer gets them.

#include <benchmark/benchmark.h>

#include "platform/decoders/pictures.h"
#include "platform/files.h"

namespace {

void BM_DecodePicture(benchmark::State& state, const char* name) {
    std::string reason;
    const auto bytes = platform::ReadFile(std::string(BRACKENFOLD_DATA_DIR "/") + name, reason,
                                          platform::kMaxPictureFileBytes);
    if (!bytes) {
        state.SkipWithError(reason.c_str());
        return;
    }
    for (auto _ : state) {
        auto pixels = platform::DecodePicture(*bytes, reason);
        benchmark::DoNotOptimize(pixels);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}
BENCHMARK_CAPTURE(BM_DecodePicture, tileset_1_png, "tileset_1.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePicture, loading_jpg, "loading.jpg")->Unit(benchmark::kMillisecond);

}  // namespace
