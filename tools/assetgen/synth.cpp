/*
 * Small synthesis tools: band-limited oscillators, envelopes, a one-pole filter and a Mixer that
 * sums timed voices into one buffer. A sound is built by making a Mixer, calling Add for each
 * voice, then Echo if wanted, and Finish last, which scales the whole to a loudness measured by
 * LoudestWindowRms. Echo works on the buffer as it stands, so voices added after it get no echo.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

double Additive(double phase, double frequency, int sampleRate, bool oddOnly) {
    double sum = 0;
    // Harmonics stop below sampleRate / 2.5 and at 24: 440 Hz at 44100 gives limit 40, so 24
    // harmonics; 4000 Hz gives 4. Frequencies under 1 Hz count as 1 so the division stays finite.
    int limit = static_cast<int>(sampleRate / 2.5 / std::max(frequency, 1.0));
    for (int k = 1; k <= std::min(limit, 24); k += oddOnly ? 2 : 1) {
        sum += std::sin(kTau * phase * k) / k;
    }
    const double pi = kTau / 2;
    // Fourier scaling: the sawtooth is 2/pi times the sum of sin(k x)/k, the square 4/pi times its
    // odd terms, so both swing close to plus and minus 1.
    return sum * (oddOnly ? 4.0 / pi : 2.0 / pi);
}

}  // namespace

double Saw(double phase, double frequency, int sampleRate) {
    return Additive(phase, frequency, sampleRate, false);
}

double Square(double phase, double frequency, int sampleRate) {
    return Additive(phase, frequency, sampleRate, true);
}

double Pluck(double t, double attack, double decay) {
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

double Gate(double t, double attack, double hold, double release) {
    if (t < 0 || t > attack + hold + release) {
        return 0;
    }
    if (t < attack) {
        return t / attack;
    }
    if (t < attack + hold) {
        return 1;
    }
    return 1 - (t - attack - hold) / release;
}

double LowPass::Run(double input, double cutoff, int sampleRate) {
    // The step toward the input grows with cutoff / sampleRate; a cutoff of 0 leaves the state
    // where it is.
    double a = 1 - std::exp(-kTau * cutoff / sampleRate);
    state_ += a * (input - state_);
    return state_;
}

Mixer::Mixer(double seconds, bool loop, int sampleRate) : loop_(loop) {
    audio_.sampleRate = sampleRate;
    audio_.samples.assign(static_cast<size_t>(seconds * sampleRate), 0.0);
}

void Mixer::Add(double start, double duration, const std::function<double(double)>& voice) {
    auto first = static_cast<long>(start * Rate());
    auto count = static_cast<long>(duration * Rate());
    auto n = static_cast<long>(Length());
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        // In loop mode the index wraps modulo the buffer length, so a voice longer than the buffer
        // overlaps itself; otherwise samples past the end are dropped.
        if (loop_) {
            at %= n;
        } else if (at >= n) {
            break;
        }
        audio_.samples[static_cast<size_t>(at)] += voice(static_cast<double>(i) / Rate());
    }
}

void Mixer::Echo(double delaySeconds, double feedback, int repeats) {
    auto delay = static_cast<size_t>(delaySeconds * Rate());
    // Echoes are read from a copy of the dry mix, so repeat r is the original delayed r times with
    // gain feedback^r, not an echo of echoes: feedback 0.3 gives 0.3, 0.09, 0.027.
    std::vector<double> dry = audio_.samples;
    double gain = 1;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        for (size_t i = 0; i < dry.size(); ++i) {
            size_t at = i + delay * r;
            if (loop_) {
                at %= dry.size();
            } else if (at >= dry.size()) {
                break;
            }
            audio_.samples[at] += dry[i] * gain;
        }
    }
}

Audio Mixer::Finish(double targetRms, bool limit) {
    double rms = LoudestWindowRms(audio_, 0.4);
    // A silent buffer keeps gain 1 instead of dividing by zero.
    double gain = rms > 0 ? targetRms / rms : 1;
    double peak = 0;
    for (double s : audio_.samples) {
        peak = std::max(peak, std::abs(s * gain));
    }
    // Without limit the whole gain drops so the highest peak lands on kCeiling, which can leave
    // the RMS under target.
    if (peak > kCeiling && !limit) {
        gain *= kCeiling / peak;
    }
    for (double& s : audio_.samples) {
        s *= gain;
        if (limit) {
            // Near-linear below the ceiling, never reaching it.
            s = kCeiling * std::tanh(s / kCeiling);
        }
    }
    return audio_;
}

double LoudestWindowRms(const Audio& audio, double windowSeconds) {
    // The window is clamped to the buffer, so a clip shorter than 0.4 s is measured as one whole
    // window; an empty buffer returns 0.
    auto window = static_cast<size_t>(windowSeconds * audio.sampleRate);
    window = std::min(window, audio.samples.size());
    double best = 0;
    double sum = 0;
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        sum += audio.samples[i] * audio.samples[i];
        // Running sum of squares: the new sample enters and the one a window back leaves, so each
        // step costs constant time.
        if (i >= window) {
            sum -= audio.samples[i - window] * audio.samples[i - window];
        }
        // Only full windows count; the first reading is at index window - 1.
        if (i + 1 >= window) {
            best = std::max(best, sum / window);
        }
    }
    // The max keeps a sum left slightly negative by floating-point cancellation out of sqrt.
    return std::sqrt(std::max(best, 0.0));
}

}  // namespace assetgen
