#pragma once

#include <vector>

#include "files.h"

namespace assetgen {

// Mono audio with samples in -1..1.
struct Audio {
    int sampleRate = 44100;
    std::vector<double> samples;
};

// A RIFF WAVE file, 16-bit PCM, mono.
Bytes EncodeWav(const Audio& audio);

}  // namespace assetgen
