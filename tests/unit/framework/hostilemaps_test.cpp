// Maps made to hurt, loaded and drawn as the game does, each in a child of
// its own with a bound on its memory, killed if it takes longer than a slow
// sanitized build ever needs: each ends in one line or is drawn within them
// (the time each took is printed, not judged). The files are seeds of the map reader's fuzz target;
// inputs too large for a seed are made here.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../boundedchild.h"
#include "framework/acamera.h"
#include "framework/aimagelibrary.h"
#include "framework/atiledscene.h"
#include "platform/files.h"
#include "platform/headless/device.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

const std::string kSeeds = BRACKENFOLD_SOURCE_DIR "/fuzz/corpus/fuzz_mapreader/";

// Loads the map (a seed's name, or a file written from `text`) into a tiled
// scene and draws two frames of it through a camera at the map's centre:
// "drawn" and the quads of the last frame, or the error line.
std::string LoadAndDraw(const std::string& name, const std::string& text) {
    const std::string folder = text.empty() ? kSeeds : ::testing::TempDir();
    if (!text.empty()) {
        std::string reason;
        platform::ReplaceFile(folder + name, text, reason);
    }
    platform::headless::Device device("hostile.state", folder);
    device.graphics.AddImage("tiles.png", 96, 96);
    device.graphics.AddImage("big.png", 4096, 4096);
    try {
        ATiledScene scene;
        scene.Init(platform::Utf8ToUtf16(name), false);
        while (scene.LoadingProgress() < 100) {
        }
        auto camera = std::make_shared<ACamera>();
        camera->Init(800, 480);
        scene.cameras.push_back(camera);
        for (int frame = 0; frame < 2; ++frame) {
            device.graphics.Reset();
            device.gameClock.Advance(16);
            scene.Render();
        }
        return "drawn, " + std::to_string(device.graphics.Quads().size()) + " quads";
    } catch (const platform::RuntimeError& error) {
        return error.what();
    }
}

struct Hostile {
    const char* name;
    // Empty for a seed; otherwise what the file holds.
    std::function<std::string()> text;
    // The answer, or how it begins.
    std::string answer;
    long peakMiB;
};

TEST(HostileMaps, EndInOneLineOrAreDrawnWithinBounds) {
    const Hostile cases[] = {
        {"tile-id-beyond-the-picture.tmx", nullptr,
         "tile-id-beyond-the-picture.tmx: layer \"l\" has tile id 268435455, which belongs to no "
         "tile set",
         16},
        // Nothing to draw the tiles from: the claim stands and costs nothing.
        {"tile-id-beyond-a-missing-picture.tmx", nullptr, "drawn, 0 quads", 16},
    };
    for (const Hostile& c : cases) {
        const std::string text = c.text ? c.text() : "";
        const bounded::Cost cost = bounded::RunBounded([&] { return LoadAndDraw(c.name, text); });
        ASSERT_TRUE(cost.finished) << c.name << ": killed or out of memory after "
                                   << cost.milliseconds << " ms";
        EXPECT_TRUE(cost.answer.starts_with(c.answer)) << c.name << ": " << cost.answer;
        EXPECT_LE(cost.peakMiB, c.peakMiB) << c.name;
        std::printf("%s: %ld MiB, %ld ms: %s\n", c.name, cost.peakMiB, cost.milliseconds,
                    cost.answer.c_str());
    }
}

}  // namespace
