// The game's audio layer on the real OpenAL backend: the suspense music, then
// the wrong-accusation buzz, each for about a second, with the mute flags
// taken from the given saved state file; or, with "mix", the mix of a game:
// the music, a murder's sting over it, a lost game's tune and what follows. Prints where each lies
// in the recording (see recording_clock.h), in seconds, as "<what> <start> <end>";
// gameaudio_test.sh measures what came out there.
// Usage: gameaudio_probe <data directory> <state file>

#include <cstdio>
#include <optional>
#include <string_view>

#include "game/gameaudio.h"
#include "platform/device.h"
#include "platform/gameclock.h"
#include "platform/openal/audio.h"
#include "platform/storage.h"
#include "recording_clock.h"

namespace {

// Lets what was just started play for `seconds`, the game's clock ticking
// with the recording as a game's would, and says where it played.
bool Report(const char* what, const probe::RecordingClock& recording, platform::GameClock& clock,
            double seconds = 1.2) {
    const double start = recording.Seconds();
    bool written = true;
    while (written && recording.Seconds() < start + seconds) {
        written = recording.WaitFor(1.0 / 30);
        clock.Tick(30);
        UpdateAudio();
    }
    std::printf("%s %.3f %.3f\n", what, start, recording.Seconds());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::string_view(argv[3]) == "mix")) {
        std::fputs("usage: gameaudio_probe <data directory> <state file> [mix]\n", stderr);
        return 2;
    }
    const bool mix = argc == 4;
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
    platform::GameClock clock;
    device.gameClock = &clock;
    std::optional<platform::DeviceScope> scope(std::in_place, device);

    StartAudio();
    bool written = true;
    if (mix) {
        // As a game goes: the music, a murder's sting over it, then a lost
        // game's tune and the quiet loop that stays after it.
        ChangeMusic(u"suspenso", true);
        written = Report("before", recording, clock, 3);
        PlaySting(u"terror");
        written = Report("murder", recording, clock, 1) && written;
        written = Report("sting", recording, clock, 4) && written;
        PlayEnding(u"loser", u"aftermath");
        written = Report("ending", recording, clock, 4.5) && written;
        written = Report("bed", recording, clock, 2) && written;
    } else {
        ChangeMusic(u"suspenso", true);
        written = Report("music", recording, clock);
        StopMusic();
        PlaySound(u"loselife", 1, true);
        written = Report("effect", recording, clock) && written;
    }

    // The sounds go while the audio still exists.
    scope.reset();
    audio.Close();
    if (!written) {
        std::puts("FAIL: the wave writer stopped writing");
        return 1;
    }
    return 0;
}
