// Plays through the real OpenAL backend into OpenAL Soft's wave writer, then
// reads what was written back and checks that sound came out exactly when it
// should: an effect, music, a pause, a resume, a stop, a muted channel. Each
// part is marked where it lies in the recording (see recording_clock.h).
// Usage: audio_probe <data directory> <wave file the driver writes>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/files.h"
#include "platform/openal/audio.h"
#include "platform/samples.h"
#include "recording_clock.h"

namespace {

struct Mark {
    const char* what;
    double start;  // seconds into the recording
    double end;
    bool loud;
};

double Rms(const platform::Samples& samples, double start, double end) {
    const auto first = static_cast<std::size_t>(start * samples.rate) * samples.channels;
    const auto last = std::min(samples.data.size(),
                               static_cast<std::size_t>(end * samples.rate) * samples.channels);
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) {
        sum += static_cast<double>(samples.data[i]) * samples.data[i];
    }
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) / 32768.0 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: audio_probe <data directory> <wave file>\n", stderr);
        return 2;
    }
    platform::Device device;
    device.dataDirectory = argv[1];
    const platform::DeviceScope scope(device);
    platform::openal::Audio audio;
    probe::RecordingClock recording;
    if (!probe::OpenRecorded(audio, recording)) {
        return 1;
    }
    std::vector<Mark> marks;
    // A part runs from just after its change to just before the next one.
    // Its first tenth of a second may still hold the mix that was under way
    // when the change was made; what was mixed before the next change cannot
    // hold that change.
    bool written = true;
    const auto expect = [&](const char* what, double seconds, bool loud) {
        const double start = recording.Seconds();
        written = recording.WaitFor(seconds) && written;
        marks.push_back({what, start + 0.1, recording.Seconds(), loud});
    };

    expect("silence before anything plays", 0.4, false);
    const auto buzz = audio.LoadSound("loselife.wav");
    if (!buzz || audio.LoadSound("no-such-sound.wav")) {
        std::puts("FAIL: loading sounds");
        return 1;
    }
    audio.PlaySound(*buzz, 1, true);
    expect("a looping effect on channel 1", 0.6, true);
    audio.SetChannelVolume(1, 0);
    expect("the same channel muted", 0.5, false);
    audio.StopChannel(1);
    audio.SetChannelVolume(1, 1);
    if (!audio.PlayMusic("suspenso.wav", true) || audio.PlayMusic("no-such-music.wav", false)) {
        std::puts("FAIL: starting music");
        return 1;
    }
    expect("music", 0.8, true);
    audio.PauseMusic();
    expect("music paused", 0.5, false);
    audio.ResumeMusic();
    expect("music resumed", 0.6, true);
    audio.StopMusic();
    expect("music stopped", 0.5, false);
    audio.Close();
    if (!written) {
        std::puts("FAIL: the wave writer stopped writing");
        return 1;
    }

    std::string reason;
    const auto bytes = platform::ReadFile(argv[2], reason, platform::kMaxPictureFileBytes);
    const auto recorded = bytes ? platform::DecodeSamples(*bytes, reason) : std::nullopt;
    if (!recorded) {
        std::printf("FAIL: the wave writer wrote nothing readable (%s)\n", reason.c_str());
        return 1;
    }
    int failures = 0;
    for (const Mark& mark : marks) {
        const double level = Rms(*recorded, mark.start, mark.end);
        const bool ok = mark.loud ? level > 0.02 : level < 0.001;
        std::printf("%s: %s (rms %.4f)\n", ok ? "ok" : "FAIL", mark.what, level);
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
