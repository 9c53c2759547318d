/*
 * Wires the member backends into services_ and installs it through scope_, declared last so that
 * every backend already exists.
 */
#include "platform/headless/device.h"

namespace platform::headless {

Device::Device(const std::filesystem::path& stateFile, const std::filesystem::path& dataDirectory)
    : storage(stateFile),
      services_{&window, &graphics, &input, &audio, &clock, &storage, &gameClock, dataDirectory},
      scope_(services_) {}

}  // namespace platform::headless
