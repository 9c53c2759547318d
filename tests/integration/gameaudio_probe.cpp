// The game's audio layer on the real OpenAL backend: the suspense music, then
// the wrong-accusation buzz, each for about a second, with the mute flags
// taken from the given saved state file. Prints where each lies in the
// recording (see recording_clock.h), in seconds, as "<what> <start> <end>";
// gameaudio_test.sh measures what came out there.
// Usage: gameaudio_probe <data directory> <state file>

#include <cstdio>
#include <optional>

#include "game/gameaudio.h"
#include "platform/device.h"
#include "platform/openal/audio.h"
#include "platform/storage.h"
#include "recording_clock.h"

namespace {

// Lets what was just started play for a while, and says where it played.
bool Report(const char* what, const probe::RecordingClock& recording) {
    const double start = recording.Seconds();
    const bool written = recording.WaitFor(1.2);
    std::printf("%s %.3f %.3f\n", what, start, recording.Seconds());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: gameaudio_probe <data directory> <state file>\n", stderr);
        return 2;
    }
    platform::openal::Audio audio;
    probe::RecordingClock recording;
    if (!probe::OpenRecorded(audio, recording)) {
        return 1;
    }
    platform::Storage storage(argv[2]);
    platform::Device device;
    device.audio = &audio;
    device.storage = &storage;
    device.dataDirectory = argv[1];
    std::optional<platform::DeviceScope> scope(std::in_place, device);

    StartAudio();
    ChangeMusic(u"suspenso", true);
    bool written = Report("music", recording);
    StopMusic();
    PlaySound(u"loselife", 1, true);
    written = Report("effect", recording) && written;

    // The sounds go while the audio still exists.
    scope.reset();
    audio.Close();
    if (!written) {
        std::puts("FAIL: the wave writer stopped writing");
        return 1;
    }
    return 0;
}
