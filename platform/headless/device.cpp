#include "platform/headless/device.h"

namespace platform::headless {

Device::Device(const std::filesystem::path& stateFile)
    : storage(stateFile),
      services_{&window, &graphics, &input, &audio, &clock, &storage},
      scope_(services_) {}

}  // namespace platform::headless
