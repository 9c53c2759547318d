#include "sounds.h"

#include <cmath>

#include "synth.h"

namespace assetgen {

namespace {

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A frequency close to f that fits a whole number of cycles into the loop, so sustained tones
// meet themselves at the loop point.
double LoopFrequency(double f, double loopSeconds) {
    return std::round(f * loopSeconds) / loopSeconds;
}

// A soft low thump with falling pitch, like a heartbeat or a kettle drum.
double Thump(double t, double from, double to, double decay) {
    double phase = to * t + (from - to) * 0.05 * (1 - std::exp(-t / 0.05));
    return std::sin(kTau * phase) * Pluck(t, 0.004, decay);
}

}  // namespace

Audio MakeSuspenseLoop() {
    const double beat = 60.0 / 76.0;
    const double bars = 4;
    const double length = beat * 4 * bars;
    // Every note starts a little after the loop point, so the seam falls between notes.
    const double lead = 0.06;
    Mixer mix(length, true);
    const int rate = mix.Rate();

    // Drone on D with a fifth above, swelling twice per loop.
    double d2 = LoopFrequency(Midi(38), length);
    double a2 = LoopFrequency(Midi(45), length);
    double swellRate = 2.0 / length;
    mix.Add(0, length, [=](double t) {
        double swell = 0.75 + 0.25 * std::sin(kTau * swellRate * t);
        return swell * (0.5 * std::sin(kTau * d2 * t) + 0.25 * Saw(d2 * t, d2, rate) * 0.4 +
                        0.28 * std::sin(kTau * a2 * t));
    });

    // Heartbeat: lub-dub on every other beat.
    for (int b = 0; b < bars * 4; b += 2) {
        mix.Add(lead + b * beat, 0.6, [](double t) { return 0.9 * Thump(t, 90, 48, 0.12); });
        mix.Add(lead + b * beat + 0.22, 0.6, [](double t) { return 0.6 * Thump(t, 80, 45, 0.10); });
    }

    // A plucked minor-second ostinato creeping underneath: D, E flat, D, A.
    const double motif[] = {62, 63, 62, 57, 62, 63, 62, 58};
    for (int i = 0; i < bars * 8; ++i) {
        double f = Midi(motif[i % 8] - 12);
        double accent = (i % 8 == 0) ? 1.0 : 0.7;
        mix.Add(lead + i * beat / 2, 1.2, [=](double t) {
            return accent * 0.22 * Pluck(t, 0.006, 0.25) * Saw(f * t, f, rate) *
                   (0.6 + 0.4 * std::exp(-t / 0.08));
        });
    }

    // High tremolo strings rising in the second half, a cluster that never resolves.
    for (double note : {81.0, 82.0, 86.0}) {
        double f = Midi(note);
        mix.Add(length / 2, length / 2 + 1.0, [=](double t) {
            double env = Gate(t, length / 2 - 0.5, 0.0, 1.5);
            double tremolo = 0.6 + 0.4 * std::sin(kTau * 7.0 * t);
            double vibrato = 0.003 * std::sin(kTau * 5.2 * t);
            return 0.05 * env * tremolo * Saw(f * t * (1 + vibrato), f, rate);
        });
    }

    // A faint clock ticking on every beat.
    for (int b = 0; b < bars * 4; ++b) {
        Rng rng(static_cast<uint32_t>(b + 11));
        double pitch = (b % 2 == 0) ? 3100 : 2600;
        mix.Add(lead + b * beat, 0.05, [=](double t) mutable {
            return 0.08 * std::exp(-t / 0.008) *
                   (std::sin(kTau * pitch * t) + rng.Range(-0.5, 0.5));
        });
    }

    mix.Echo(beat * 0.75, 0.3, 3);
    return mix.Finish(kMusicLoudness);
}

Audio MakeTerrorSting() {
    Mixer mix(4.0, false);
    const int rate = mix.Rate();

    // The stab: a dissonant cluster of detuned saws that darkens as it fades.
    LowPass filter;
    const double cluster[] = {50, 51, 56, 62, 63};
    mix.Add(0, 3.5, [&, rate](double t) mutable {
        double sum = 0;
        for (double note : cluster) {
            double f = Midi(note);
            sum += Saw(f * t, f, rate) + 0.6 * Saw(f * 1.006 * t, f, rate);
        }
        double cutoff = 300 + 5000 * std::exp(-t / 0.35);
        return 0.25 * Pluck(t, 0.008, 0.9) * filter.Run(sum, cutoff, rate);
    });

    // A deep impact under it.
    mix.Add(0, 2.0, [](double t) { return 1.2 * Thump(t, 110, 34, 0.6); });

    // Noise burst for the hit.
    Rng rng(99);
    LowPass noiseFilter;
    mix.Add(0, 0.5, [&, rate](double t) mutable {
        return 0.6 * std::exp(-t / 0.07) * noiseFilter.Run(rng.Range(-1, 1), 2500, rate);
    });

    // Screeching strings stabbing three times, sliding downward.
    for (int i = 0; i < 3; ++i) {
        double start = 0.05 + i * 0.32;
        double f = Midi(88 - i);
        Phase phase;
        mix.Add(start, 0.6, [=](double t) mutable {
            double glide = 1 - 0.04 * t;
            double vibrato = 1 + 0.012 * std::sin(kTau * 9 * t);
            double p = phase.Step(f * glide * vibrato, rate);
            return 0.12 * Gate(t, 0.01, 0.18, 0.3) * Saw(p, f, rate);
        });
    }

    mix.Echo(0.19, 0.35, 4);
    return mix.Finish(kStingLoudness, true);
}

Audio MakeWhistle() {
    Mixer mix(2.2, false);
    const int rate = mix.Rate();
    struct Blast {
        double start, length;
    };
    const Blast blasts[] = {{0.05, 0.22}, {0.38, 0.22}, {0.72, 1.05}};
    Rng rng(7);
    for (const Blast& b : blasts) {
        // The pea inside the whistle rattles the pitch and the air flow about 30 times a second.
        LowPass breath;
        mix.Add(b.start, b.length + 0.06, [=, &rng](double t) mutable {
            double env = Gate(t, 0.015, b.length - 0.015, 0.05);
            double trill = std::sin(kTau * 31 * t);
            double phase = 2850 * t - 140 / (kTau * 31) * std::cos(kTau * 31 * t);
            double tone = std::sin(kTau * phase) + 0.18 * std::sin(2 * kTau * phase);
            double air = breath.Run(rng.Range(-1, 1), 4000, rate) * 0.25;
            return env * (0.8 + 0.2 * trill) * (tone * 0.6 + air);
        });
    }
    mix.Echo(0.09, 0.25, 3);
    return mix.Finish(kLoudness);
}

Audio MakeLoserTune() {
    Mixer mix(3.8, false);
    const int rate = mix.Rate();
    // A sad trombone: four falling notes, the last one long and wobbling.
    const double notes[] = {58, 57, 56, 55};
    for (int i = 0; i < 4; ++i) {
        bool last = (i == 3);
        double start = i * 0.55;
        double hold = last ? 1.6 : 0.38;
        double f = Midi(notes[i] - 12);
        LowPass wah;
        Phase phase;
        mix.Add(start, hold + 0.5, [=](double t) mutable {
            double env = Gate(t, 0.03, hold, 0.35);
            double vibrato = last ? 0.018 * std::sin(kTau * 5.5 * t) * std::min(t / 0.3, 1.0) : 0;
            double droop = last ? -0.03 * std::max(t - 1.2, 0.0) : 0;
            double freq = f * (1 + vibrato + droop);
            double open = 400 + 1800 * std::sin(std::min(t / hold, 1.0) * kTau / 2);
            return 0.5 * env * wah.Run(Saw(phase.Step(freq, rate), freq, rate), open, rate);
        });
    }
    mix.Echo(0.16, 0.25, 3);
    return mix.Finish(kLoudness);
}

Audio MakeLoseLifeBuzz() {
    Mixer mix(0.5, false);
    const int rate = mix.Rate();
    LowPass filter;
    Phase low;
    Phase high;
    mix.Add(0, 0.45, [=](double t) mutable {
        double env = Gate(t, 0.01, 0.32, 0.08);
        double f1 = 110 * (1 - 0.08 * t);
        double f2 = 116.5 * (1 - 0.08 * t);
        double raw = Square(low.Step(f1, rate), f1, rate) + Square(high.Step(f2, rate), f2, rate);
        return 0.5 * env * filter.Run(raw, 1800, rate);
    });
    return mix.Finish(kLoudness);
}

Audio MakeAftermathLoop() {
    // Slow and low: a soft chord on D minor breathing in and out twice a loop, and a distant
    // bell now and then, so that the end of a case is never silent and never busy.
    const double length = 10.0;
    Mixer mix(length, true);
    const double breath = 2.0 / length;
    for (double note : {50.0, 53.0, 57.0, 62.0}) {
        double f = LoopFrequency(Midi(note), length);
        double weight = note == 50.0 ? 0.5 : 0.25;
        mix.Add(0, length, [=](double t) {
            // At its softest over the loop point, so that the seam falls in a lull.
            double swell = 0.65 - 0.35 * std::cos(kTau * breath * t);
            return weight * swell * (std::sin(kTau * f * t) + 0.15 * std::sin(2 * kTau * f * t));
        });
    }
    for (int i = 0; i < 2; ++i) {
        double f = Midi(i == 0 ? 74 : 69);
        mix.Add(0.8 + i * length / 2, 3.0, [=](double t) {
            return 0.2 * Pluck(t, 0.005, 0.9) *
                   (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2.76 * f * t));
        });
    }
    mix.Echo(0.3, 0.3, 3);
    return mix.Finish(kBedLoudness);
}

}  // namespace assetgen
