/*
 * Keeps the installed devices as a chain of DeviceScope objects, linked through the file-level
 * `current` pointer, and hands out the current device's services. Each scope restores the one it
 * replaced, so scopes must end in reverse order of creation. A missing service aborts the program.
 */
#include "platform/device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/gameclock.h"

namespace platform {
namespace {

DeviceScope* current = nullptr;

template <typename Service>
Service& Require(Service* service, const char* name) {
    if (!service) {
        std::fprintf(stderr, "No %s installed\n", name);
        std::abort();
    }
    return *service;
}

}  // namespace

const Device& CurrentDevice() {
    // Its service pointers are all null, so the accessors below abort when no scope is installed.
    static const Device empty;
    return current ? current->device_ : empty;
}

Graphics& CurrentGraphics() {
    return Require(CurrentDevice().graphics, "graphics");
}
Input& CurrentInput() {
    return Require(CurrentDevice().input, "input");
}
Clock& CurrentClock() {
    return Require(CurrentDevice().clock, "clock");
}

GameClock& CurrentGameClock() {
    return Require(CurrentDevice().gameClock, "game clock");
}

int Millisecs() {
    return CurrentGameClock().Millisecs();
}

DeviceScope::DeviceScope(const Device& device) : previous_(current), device_(device) {
    current = this;
}

DeviceScope::~DeviceScope() {
    // A clean-up may register another (a cache that reaches a second one);
    // that one runs too, before those registered earlier.
    while (!cleanUps_.empty()) {
        // The clean-up is taken out and popped before it runs, because a clean-up that registers
        // another may make the vector reallocate under a reference into it.
        auto cleanUp = std::move(cleanUps_.back().second);
        cleanUps_.pop_back();
        cleanUp();
    }
    current = previous_;
}

void WhenDeviceEnds(const void* owner, std::function<void()> cleanUp) {
    if (!current) {
        return;
    }
    auto& cleanUps = current->cleanUps_;
    const auto registered = [owner](const auto& entry) { return entry.first == owner; };
    // A linear scan, once per registration.
    if (std::none_of(cleanUps.begin(), cleanUps.end(), registered)) {
        cleanUps.emplace_back(owner, std::move(cleanUp));
    }
}

}  // namespace platform
