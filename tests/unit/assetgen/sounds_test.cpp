/*
 * Decodes each generated sound with libsndfile and checks its format, its length, its peak level
 * and its loudness against the other sounds. It also checks that the two looping tracks join
 * without a jump. Decode feeds a Sound to both tests, and LoudestRms reduces each sound to one
 * figure. Those figures are grouped by Level in a map, so the mix relations can be compared once
 * every file has been read. Decoding goes through GeneratedDir, so the first call may build the
 * whole asset set.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "support.h"

namespace {

// A decoded stream: sample rate, channel count, the libsndfile format flags, and the samples
// interleaved as 16-bit values.
struct Sound {
    int rate = 0, channels = 0, format = 0;
    std::vector<short> samples;
};

// On open failure it records a non-fatal test failure and returns an empty Sound, which callers
// catch by asserting non-empty samples. Otherwise the buffer is sized to frames times channels and
// filled by sf_read_short, which converts whatever is stored to 16-bit.
Sound Decode(const std::string& name) {
    std::string path = (assetgen_test::GeneratedDir() / name).string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    Sound s;
    if (!file) {
        return s;
    }
    s.rate = info.samplerate;
    s.channels = info.channels;
    s.format = info.format;
    // frames counts per-channel frames, so 2 seconds of mono at 44100 Hz gives 88200 samples.
    s.samples.resize(static_cast<size_t>(info.frames * info.channels));
    sf_read_short(file, s.samples.data(), static_cast<sf_count_t>(s.samples.size()));
    sf_close(file);
    return s;
}

// The largest mean square over any 0.4-second sliding window, returned as RMS relative to full
// scale (32768 = 1.0). The running sum adds each new square and drops the one leaving the window,
// so one pass suffices. A sound shorter than the window is scored over its whole length; at 22050
// Hz the window is 8820 samples.
double LoudestRms(const Sound& s) {
    size_t window = std::min(s.samples.size(), static_cast<size_t>(s.rate * 0.4));
    double sum = 0, best = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        sum += double(s.samples[i]) * s.samples[i];
        if (i >= window) {
            sum -= double(s.samples[i - window]) * s.samples[i - window];
        }
        // Only full windows are scored, so the first candidate appears once window samples have
        // been summed.
        if (i + 1 >= window) {
            best = std::max(best, sum / window);
        }
    }
    // With no samples the window is 0, the loop never runs, and the result is 0.
    return std::sqrt(best) / 32768.0;
}

// Every sound plays at full scale, so the files themselves are the mix: the
// effects and jingles alike, the music under them, the murder's sting 9 dB
// and more over the music, and the quiet loop of the end screens under it
// it; no peak above -0.9 dBFS.
TEST(Sounds, DecodeAsPcmWithoutClippingAtTheirPlaceInTheMix) {
    // Only kEffect holds several sounds; the other levels hold one each and are read with front().
    enum class Level { kEffect, kMusic, kSting, kBed };
    struct Expect {
        const char* name;
        double minSeconds, maxSeconds;
        Level level;
    };
    const Expect sounds[] = {
        {"suspenso.wav", 8, 40, Level::kMusic},   {"terror.wav", 1.5, 8, Level::kSting},
        {"whistle.wav", 1, 5, Level::kEffect},    {"loser.wav", 2, 8, Level::kEffect},
        {"loselife.wav", 0.1, 1, Level::kEffect}, {"aftermath.wav", 4, 20, Level::kBed}};
    std::map<Level, std::vector<double>> loudness;
    for (const Expect& e : sounds) {
        SCOPED_TRACE(e.name);
        Sound s = Decode(e.name);
        ASSERT_FALSE(s.samples.empty());
        EXPECT_EQ(s.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(s.channels, 1);
        // Exact only for one channel, which the line above expects.
        double seconds = static_cast<double>(s.samples.size()) / s.rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        int peak = 0;
        for (short v : s.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        // 0.9 of full scale is 20·log10(0.9) ≈ -0.92 dB.
        EXPECT_LE(peak, 0.9 * 32767) << "above -0.9 dBFS";
        EXPECT_GT(peak, 2000) << "nearly silent";
        loudness[e.level].push_back(LoudestRms(s));
    }
    // Amplitude ratio in decibels: a twice b gives about +6 dB, a half of b about -6 dB.
    const auto decibels = [](double a, double b) { return 20 * std::log10(a / b); };
    const auto& effects = loudness[Level::kEffect];
    auto [quietest, loudest] = std::minmax_element(effects.begin(), effects.end());
    EXPECT_LT(decibels(*loudest, *quietest), 3.0) << "effects' loudness differs by 3 dB or more";
    const double music = loudness[Level::kMusic].front();
    // The sting must stand at least 9 dB over the music, and the music must be quieter than even
    // the quietest effect.
    EXPECT_GE(decibels(loudness[Level::kSting].front(), music), 9);
    EXPECT_LT(music, *quietest);
    EXPECT_LE(decibels(loudness[Level::kBed].front(), music), -4) << "the bed at its loudest";
}

// Played in a loop, the last sample runs into the first: that step must look like any other.
TEST(Sounds, LoopsHaveNoClickAtTheLoopPoint) {
    // Each loop's seam, the step from the last sample back to the first, must be no larger than
    // the 99th-percentile step inside the file.
    for (const char* name : {"suspenso.wav", "aftermath.wav"}) {
        Sound s = Decode(name);
        ASSERT_GT(s.samples.size(), 1000u) << name;
        std::vector<int> steps;
        for (size_t i = 1; i < s.samples.size(); ++i) {
            steps.push_back(std::abs(s.samples[i] - s.samples[i - 1]));
        }
        std::sort(steps.begin(), steps.end());
        // With 1001 samples there are 1000 steps, and index 990 of the sorted steps is the 99th
        // percentile.
        int typical = steps[steps.size() * 99 / 100];
        // The shorts are promoted to int before subtracting, so the difference cannot overflow.
        int seam = std::abs(s.samples.front() - s.samples.back());
        EXPECT_LE(seam, typical) << name;
    }
}

}  // namespace
