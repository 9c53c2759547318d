#include "game/headless/headlessreplay.h"

#include <utility>

namespace {

// Many ticks run between two frames, which only draw: frames make no
// difference to a game, so few are drawn.
constexpr int kSpeed = 64;
constexpr double kFrameSeconds = 1.0;

}  // namespace

HeadlessReplay::HeadlessReplay(platform::Replay replay, const std::filesystem::path& dataDirectory,
                               CityChoice city)
    : device_("", dataDirectory), loop_(device_.Services(), game_) {
    game_.Init(std::nullopt, std::move(city));
    GameReplays::Options options;
    options.replay = std::move(replay);
    options.stopAtEnd = true;
    game_.UseReplays(std::move(options));
    game_.SetSpeed(kSpeed);
    device_.window.SetFrameTime([] { return kFrameSeconds; });
}

std::string HeadlessReplay::Run() {
    loop_.Start();
    while (loop_.Running()) {
        loop_.Step();
        // Nothing looks at the drawing; it is dropped, not kept frame on frame.
        device_.graphics.Reset();
    }
    game_.OnStop();
    return game_.Replays().FinalState();
}

bool HeadlessReplay::Diverged() const {
    return game_.Replays().Diverged();
}
