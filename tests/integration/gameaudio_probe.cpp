// The game's audio layer on the real OpenAL backend: the suspense music, then
// the wrong-accusation buzz, each for about a second, with the mute flags
// taken from the given saved state file. Prints when each played, in seconds
// since the device opened (where the captured sound starts), as
// "<what> <start> <end>"; gameaudio_test.sh measures what came out then.
// Usage: gameaudio_probe <data directory> <state file>

#include <chrono>
#include <cstdio>
#include <thread>

#include "game/gameaudio.h"
#include "platform/desktop/audio.h"
#include "platform/device.h"
#include "platform/storage.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lets what was just started play for a while, and says when it played.
void Report(const char* what, Clock::time_point opened) {
    const auto since = [&] { return std::chrono::duration<double>(Clock::now() - opened).count(); };
    const double start = since();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    std::printf("%s %.3f %.3f\n", what, start, since());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: gameaudio_probe <data directory> <state file>\n", stderr);
        return 2;
    }
    platform::desktop::Audio audio;
    std::string reason;
    if (!audio.Open(reason)) {
        std::printf("FAIL: %s\n", reason.c_str());
        return 1;
    }
    const auto opened = Clock::now();
    platform::Storage storage(argv[2]);
    platform::Device device;
    device.audio = &audio;
    device.storage = &storage;
    device.dataDirectory = argv[1];
    const platform::DeviceScope scope(device);

    StartAudio();
    ChangeMusic(u"suspenso", true);
    Report("music", opened);
    StopMusic();
    PlaySound(u"loselife", 1, true);
    Report("effect", opened);

    ResetGameAudio();
    audio.Close();
    return 0;
}
