#pragma once

// Where in the recording the sound probes are. OpenAL Soft's wave writer
// writes every frame the device mixes, so the device's clock (the frames mixed
// so far) is a position in the recording. A busy machine mixes late and in
// bursts, which shifts wall-clock marks against the sound; marks taken from
// this clock stay where the sound is.

#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/openal/audio.h"

namespace probe {

class RecordingClock {
  public:
    // False when the current context's device keeps no clock.
    bool Open() {
        ALCcontext* context = alcGetCurrentContext();
        device_ = context ? alcGetContextsDevice(context) : nullptr;
        if (device_ && alcIsExtensionPresent(device_, "ALC_SOFT_device_clock")) {
            read_ = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
                alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
        }
        return read_ != nullptr;
    }

    // Seconds of sound mixed, and so written, since the device started.
    double Seconds() const {
        ALCint64SOFT nanoseconds = 0;
        read_(device_, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
        return static_cast<double>(nanoseconds) / 1e9;
    }

    // Waits until the recording holds `seconds` more of sound; false when
    // the device stops writing for far longer than any busy machine would
    // hold it.
    bool WaitFor(double seconds) const {
        const double until = Seconds() + seconds;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Seconds() < until) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

  private:
    ALCdevice* device_ = nullptr;
    LPALCGETINTEGER64VSOFT read_ = nullptr;
};

// Opens the sound device and its clock; says why on standard output when
// either cannot be had.
inline bool OpenRecorded(platform::openal::Audio& audio, RecordingClock& recording) {
    std::string reason;
    if (!audio.Open(reason)) {
        std::printf("FAIL: %s\n", reason.c_str());
        return false;
    }
    if (!recording.Open()) {
        std::puts("FAIL: the sound device keeps no clock");
        return false;
    }
    return true;
}

}  // namespace probe
