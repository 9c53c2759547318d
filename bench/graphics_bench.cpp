// CPU cost of turning draw calls into batched quads: the part of every frame
// that the program pays before the renderer sees a single pixel.

#include <benchmark/benchmark.h>

#include "platform/graphics.h"

namespace {

// Drawing into nothing: batches are counted and dropped, so only the shared
// transform and batching code is measured.
class NullGraphics : public platform::Graphics {
  public:
    int batches = 0;

  protected:
    std::optional<platform::Picture> ReadPicture(std::string_view name, std::string&) override {
        return platform::Picture{std::string(name), 120, 240, false, {}};
    }
    std::shared_ptr<platform::TexturePage> CreatePage(int width, int height, int border) override {
        return std::make_shared<platform::TexturePage>(width, height, border);
    }
    void Upload(platform::TexturePage&, const platform::PixelRect&,
                const platform::Picture&) override {}
    void ClearCanvas(float, float, float) override {}
    void Submit(const Batch&) override { ++batches; }
};

// One frame of N sprite cells from one sheet, as a crowd of people draws them.
void BM_SpriteFrame(benchmark::State& state) {
    NullGraphics graphics;
    std::string reason;
    const auto sheet = graphics.LoadImage("body1.png", 1, 0, reason);
    const int sprites = static_cast<int>(state.range(0));
    for (auto _ : state) {
        graphics.BeginFrame();
        for (int i = 0; i < sprites; ++i) {
            graphics.DrawImageRect(*sheet, static_cast<float>(i % 800), static_cast<float>(i % 480),
                                   {40 * (i % 3), 60 * (i % 4), 40, 60}, {20, 30});
        }
        graphics.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * sprites);
    state.counters["batches"] = static_cast<double>(graphics.LastFrameBatches());
}
BENCHMARK(BM_SpriteFrame)->Arg(52)->Arg(500)->Arg(2000);

// The same sprites alternating between two sheets: the sheets share a texture
// page, so they still make one batch.
void BM_SpriteFrameAlternatingSheets(benchmark::State& state) {
    NullGraphics graphics;
    std::string reason;
    const auto first = graphics.LoadImage("body1.png", 1, 0, reason);
    const auto second = graphics.LoadImage("shirt1.png", 1, 0, reason);
    const int sprites = static_cast<int>(state.range(0));
    for (auto _ : state) {
        graphics.BeginFrame();
        for (int i = 0; i < sprites; ++i) {
            graphics.DrawImageRect(i % 2 ? *second : *first, 100, 100, {0, 0, 40, 60}, {});
        }
        graphics.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * sprites);
    state.counters["batches"] = static_cast<double>(graphics.LastFrameBatches());
}
BENCHMARK(BM_SpriteFrameAlternatingSheets)->Arg(52)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
