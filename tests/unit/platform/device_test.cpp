#include "platform/device.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// What is registered with a device's scope runs as it ends, the last
// registered first, once for each owner; an inner device's end leaves what
// the outer one registered alone.
TEST(DeviceScope, RunsTheCleanUpsOfItsDeviceInReverseOnceEachWhenItEnds) {
    std::string ran;
    const int first = 0;
    const int second = 0;
    const int inner = 0;
    std::optional<platform::DeviceScope> outer(std::in_place, platform::Device{});
    platform::WhenDeviceEnds(&first, [&ran] { ran += "first "; });
    platform::WhenDeviceEnds(&second, [&ran] { ran += "second "; });
    platform::WhenDeviceEnds(&first, [&ran] { ran += "first again "; });
    {
        const platform::DeviceScope nested(platform::Device{});
        platform::WhenDeviceEnds(&inner, [&ran] { ran += "inner "; });
        // Registered with the outer scope; the inner one has its own list.
        platform::WhenDeviceEnds(&first, [&ran] { ran += "first inside "; });
    }
    EXPECT_EQ(ran, "first inside inner ");
    ran.clear();
    outer.reset();
    EXPECT_EQ(ran, "second first ");

    // With no device there is nothing to end with.
    platform::WhenDeviceEnds(&first, [&ran] { ran += "unscoped "; });
    { const platform::DeviceScope later(platform::Device{}); }
    EXPECT_EQ(ran, "second first ");
}

// A clean-up that reaches another cache registers that one's clean-up,
// which runs as well.
TEST(DeviceScope, RunsACleanUpRegisteredWhileItEnds) {
    std::string ran;
    const int cache = 0;
    const int reached = 0;
    {
        const platform::DeviceScope scope(platform::Device{});
        platform::WhenDeviceEnds(&cache, [&] {
            ran += "cache ";
            platform::WhenDeviceEnds(&reached, [&ran] { ran += "reached "; });
        });
    }
    EXPECT_EQ(ran, "cache reached ");
}

}  // namespace
