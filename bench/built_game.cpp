/*
 * Builds a GameTest on a headless device, optionally drawing through another backend's graphics
 * and window, and alternates frames and ticks until the investigation is built. Benchmarks then
 * drive it through Tick and Frame. The member order headless_, graphics_, scope_, game matters:
 * graphics_ may refer into headless_.
 */
#include "built_game.h"

#include <utility>

#include "crowdinview.h"
#include "game/crowd.h"
#include "game/fingerprint.h"
#include "game/investigation.h"
#include "platform/graphics.h"

namespace {

// Keeps the headless services but swaps in the given graphics and window, so only drawing leaves
// the headless backend.
platform::Device WithGraphics(platform::Device services, platform::Graphics* graphics,
                              platform::Window* window) {
    services.graphics = graphics;
    services.window = window;
    return services;
}

}  // namespace

BuiltGame::BuiltGame(int people, const std::filesystem::path& recording,
                     platform::Graphics* graphics, platform::Window* window)
    : headless_("bench.state", BRACKENFOLD_DATA_DIR),
      graphics_(graphics ? *graphics : headless_.graphics) {
    if (graphics) {
        // Set before Build, so the game is built on these devices.
        scope_.emplace(WithGraphics(headless_.Services(), graphics, window));
    }
    Build({}, recording);
    const Investigation& city = *game.investigation;
    // Only adds people past the crowd the city already has; a smaller `people` removes nobody.
    for (int i = static_cast<int>(city.GetCrowd()->people.size()); i < people; ++i) {
        city.GetCrowd()->AddPerson(city.SpawnPoints(), nullptr);
    }
    // The view over the middle of the city, where most people walk.
    Frame();
}

BuiltGame::BuiltGame(const CityChoice& city)
    : headless_("bench.state", BRACKENFOLD_DATA_DIR), graphics_(headless_.graphics) {
    Build(city, {});
    Frame();
}

void BuiltGame::Build(const CityChoice& city, const std::filesystem::path& recording) {
    game.Init(1234, city);
    if (!recording.empty()) {
        GameReplays::Options options;
        options.program = BRACKENFOLD_VERSION;
        options.fingerprint = GameDataFingerprint(BRACKENFOLD_DATA_DIR);
        options.lastGameFile = recording;
        game.UseReplays(std::move(options));
    }
    game.OnStart();
    game.SetScene(0);
    while (!game.investigation->Built()) {
        Frame();
        Tick();
    }
}

void BuiltGame::Tick() {
    game.OnTick();
    headless_.input.ClearHits();
}

bool BuiltGame::Frame() {
    // Invalidating forces a draw even when the frame matches the last.
    graphics_.Invalidate();
    graphics_.BeginFrame();
    game.OnFrame();
    const bool drawn = graphics_.EndFrame();
    // Clears the headless backend's recorded calls each frame, so they do not pile up.
    headless_.graphics.Reset();
    return drawn;
}

int BuiltGame::Batches() const {
    return graphics_.LastFrameBatches();
}

void BuiltGame::CrowdInView() {
    PutCrowdInView(*game.investigation);
    Tick();
}
