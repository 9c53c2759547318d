/*
 * Encodes mono audio as a 16-bit PCM RIFF WAVE file in memory: a 44-byte header, then each sample
 * clamped and written as a little-endian signed 16-bit value.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace assetgen {

namespace {

// Writes least significant byte first, as RIFF requires.
void PutU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void PutU16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(Bytes& out, const std::string& tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

Bytes EncodeWav(const Audio& audio) {
    const uint32_t dataSize = static_cast<uint32_t>(audio.samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // RIFF size counts all bytes after its first eight: 36 header bytes plus data.
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(audio.sampleRate));
    // Byte rate is two bytes a frame: 44100 Hz gives 88200.
    PutU32(out, static_cast<uint32_t>(audio.sampleRate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (double s : audio.samples) {
        // Clamping keeps the product within int16; 0.5 becomes lround(16383.5) = 16384, and -1
        // becomes -32767.
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        PutU16(out, static_cast<uint16_t>(v));
    }
    return out;
}

}  // namespace assetgen
