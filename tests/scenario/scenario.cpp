/*
 * Runs a GameTest through the real fixed-rate loop on a headless device, with input scripted by
 * tick. Scripted actions wait in a multimap keyed by tick; each Step runs every action due by the
 * next tick, then clears the drawn calls and makes one loop pass, so Frame holds only the latest
 * frame. RunToTick starts the loop on its first call, then steps until the tick is reached or the
 * loop stops running. ScenarioTest gives each test its own temporary folder and destroys its
 * scenario before deleting that folder.
 */
#include "scenario.h"

#include <unistd.h>

#include <algorithm>

#include "game/fingerprint.h"
#include "game/gamereplays.h"
#include "game/headless/headlessreplay.h"
#include "platform/input.h"

Scenario::Scenario(std::uint32_t seed, const std::filesystem::path& stateFile, CityChoice city)
    : device_(stateFile, BRACKENFOLD_DATA_DIR), loop_(device_.Services(), game_) {
    game_.Init(seed, std::move(city));
}

void Scenario::At(int tick, std::function<void()> action) {
    script_.emplace(tick, std::move(action));
}

void Scenario::KeyDown(int tick, int code) {
    At(tick, [this, code] { device_.input.Press(code); });
}

void Scenario::KeyUp(int tick, int code) {
    At(tick, [this, code] { device_.input.Release(code); });
}

void Scenario::MoveMouse(int tick, float x, float y) {
    At(tick, [this, x, y] { device_.input.MoveMouse(x, y); });
}

void Scenario::Click(int tick, float x, float y) {
    MoveMouse(tick, x, y);
    KeyDown(tick, platform::key::kMouseLeft);
    KeyUp(tick + 1, platform::key::kMouseLeft);
}

void Scenario::PadButton(int tick, int code, bool down) {
    At(tick, [this, code, down] {
        pad_.connected = true;
        // Button codes start at kFirstButton, so that code goes to index 0; pad_ persists between
        // actions, so each SetPad sends earlier buttons and axes too.
        pad_.buttons[static_cast<std::size_t>(code - platform::pad::kFirstButton)] = down;
        device_.input.SetPad(pad_);
    });
}

void Scenario::PadAxis(int tick, int axis, float value) {
    At(tick, [this, axis, value] {
        pad_.connected = true;
        pad_.axes[static_cast<std::size_t>(axis)] = value;
        device_.input.SetPad(pad_);
    });
}

void Scenario::Step() {
    // What is due before the next tick happens now, in the order it was scripted.
    const int next = loop_.Ticks() + 1;
    // Using <= lets an action scripted for a tick already run still fire on the next step; equal
    // ticks keep the order they were added in, since multimap inserts equal keys after existing
    // ones.
    while (!script_.empty() && script_.begin()->first <= next) {
        // The action is moved out and erased before it runs, so it can call At itself without
        // invalidating the iterator.
        auto action = std::move(script_.begin()->second);
        script_.erase(script_.begin());
        action();
    }
    // Each step draws one frame at most, so the recording holds the last one.
    device_.graphics.Reset();
    loop_.Step();
}

void Scenario::RunToTick(int tick) {
    if (!started_) {
        started_ = true;
        // Clearing before Start leaves only the tick-0 frame in the recorded calls.
        device_.graphics.Reset();
        loop_.Start();
    }
    // Running() going false, as when the game closes its window, ends the loop early.
    while (loop_.Ticks() < tick && loop_.Running()) {
        Step();
    }
}

GameReplays::Options RecordingTo(const std::filesystem::path& file) {
    GameReplays::Options options;
    options.program = BRACKENFOLD_VERSION;
    options.fingerprint = GameDataFingerprint(BRACKENFOLD_DATA_DIR);
    options.lastGameFile = file;
    return options;
}

std::string PlayReplayFile(const std::filesystem::path& file) {
    std::string error;
    auto replay =
        LoadReplay(file, BRACKENFOLD_VERSION, GameDataFingerprint(BRACKENFOLD_DATA_DIR), error);
    // A refused file is reported as a test failure and yields "", which matches no real end state.
    if (!replay) {
        ADD_FAILURE() << file << ": " << error;
        return "";
    }
    HeadlessReplay headless(std::move(*replay), BRACKENFOLD_DATA_DIR);
    const std::string finalState = headless.Run();
    EXPECT_FALSE(headless.Diverged()) << file;
    return finalState;
}

namespace {

// One folder per test; a test of a parameter ("Name/2") gets "Name-2".
std::filesystem::path TestDirectory() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return std::filesystem::temp_directory_path() /
           ("brackenfold-scenario-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace

ScenarioTest::ScenarioTest()
    : directory(TestDirectory()), stateFile(directory / "brackenfold.state") {
    // Clears leftovers from an earlier run with the same process id and test name.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
}

ScenarioTest::~ScenarioTest() {
    // The scenario is destroyed first, since its device was built on the state file inside this
    // folder.
    scenario_.reset();
    std::filesystem::remove_all(directory);
}

Scenario& ScenarioTest::Start(std::uint32_t seed, CityChoice city) {
    // The old game is destroyed before the new one is built, so two never exist at once.
    scenario_.reset();
    scenario_ = std::make_unique<Scenario>(seed, stateFile, std::move(city));
    return *scenario_;
}
