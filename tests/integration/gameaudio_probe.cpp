// The game's audio layer on the real OpenAL backend: the suspense music, then
// the wrong-accusation buzz, each for a fixed time, with the mute flags taken
// from the given saved state file. gameaudio_test.sh measures what came out.
// Usage: gameaudio_probe <data directory> <state file>

#include <chrono>
#include <cstdio>
#include <thread>

#include "game/gameaudio.h"
#include "platform/desktop/audio.h"
#include "platform/device.h"
#include "platform/storage.h"

namespace {

void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: gameaudio_probe <data directory> <state file>\n", stderr);
        return 2;
    }
    platform::desktop::Audio audio;
    if (const auto error = audio.Open()) {
        std::printf("FAIL: %s\n", error->c_str());
        return 1;
    }
    platform::Storage storage(argv[2]);
    platform::Device device;
    device.audio = &audio;
    device.storage = &storage;
    device.dataDirectory = argv[1];
    const platform::DeviceScope scope(device);

    StartAudio();
    ChangeMusic(u"suspenso", true);
    Wait(1.5);
    StopMusic();
    PlaySound(u"loselife", 1, true);
    Wait(1.0);

    ResetGameAudio();
    audio.Close();
    return 0;
}
