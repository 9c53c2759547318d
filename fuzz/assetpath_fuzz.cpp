// An asset name, as the map and font files name their pictures.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/device.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::DeviceScope scope([] {
        platform::Device device;
        device.dataDirectory = "/brackenfold-data";
        return device;
    }());
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string path = platform::AssetPath(name);
    // A name is used as it is, or looked up in the data directory; nothing else.
    if (path != name && path != "/brackenfold-data/" + name) {
        __builtin_trap();
    }
    return 0;
}
