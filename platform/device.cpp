#include "platform/device.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gameclock.h"

namespace platform {
namespace {

const Device* current = nullptr;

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
    static const Device empty;
    return current ? *current : empty;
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
    current = &device_;
}

DeviceScope::~DeviceScope() {
    current = previous_;
}

}  // namespace platform
