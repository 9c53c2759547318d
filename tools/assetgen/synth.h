#pragma once

#include <functional>

#include "noise.h"
#include "wav.h"

namespace assetgen {

constexpr double kTau = 6.283185307179586;
// The highest peak of any sound: -1 dBFS, which the game plays at full scale.
constexpr double kCeiling = 0.89;

// Band-limited sawtooth and square from a few harmonics, so high notes do not alias.
double Saw(double phase, double frequency, int sampleRate);
double Square(double phase, double frequency, int sampleRate);

// Attack, then exponential decay toward silence with the given time constant.
double Pluck(double t, double attack, double decay);
// Linear attack, hold, linear release; 0 outside.
double Gate(double t, double attack, double hold, double release);

// Running phase (in cycles) of a tone whose frequency changes over time.
class Phase {
  public:
    double Step(double frequency, int sampleRate) {
        double now = cycles_;
        cycles_ += frequency / sampleRate;
        return now;
    }

  private:
    double cycles_ = 0;
};

// One-pole low-pass filter.
class LowPass {
  public:
    double Run(double input, double cutoff, int sampleRate);

  private:
    double state_ = 0;
};

// A buffer that sounds are added into. In loop mode writes wrap around, so tails that run
// past the end continue at the start and the loop point has no seam.
class Mixer {
  public:
    Mixer(double seconds, bool loop, int sampleRate = 44100);
    int Rate() const { return audio_.sampleRate; }
    size_t Length() const { return audio_.samples.size(); }
    // Adds voice(t) for t from 0 to duration seconds, starting at start seconds.
    void Add(double start, double duration, const std::function<double(double)>& voice);
    // Feeds the mix through decaying echoes (a small room), wrapping in loop mode.
    void Echo(double delaySeconds, double feedback, int repeats);
    // Scales to the loudness target (RMS of the loudest 0.4 s) and keeps peaks below
    // kCeiling: by lowering the whole, or, when `limit`, by rounding the peaks off softly, so
    // that a sound with sharp transients still reaches its loudness.
    Audio Finish(double targetRms, bool limit = false);

  private:
    Audio audio_;
    bool loop_;
};

double LoudestWindowRms(const Audio& audio, double windowSeconds);

}  // namespace assetgen
