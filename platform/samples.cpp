#include "platform/samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Longer sounds are refused: ten minutes at 48 kHz is far beyond any the game plays.
constexpr std::size_t kMaxFrames = 48000 * 600;

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

std::uint32_t Little(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

struct Format {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// One sample at `at` as a 16-bit value.
std::int16_t Sample(std::string_view bytes, std::size_t at, const Format& format) {
    const int size = format.bits / 8;
    if (format.tag == kFormatFloat) {
        double value = 0;
        if (size == 4) {
            float single;
            const std::uint32_t raw = Little(bytes, at, 4);
            std::memcpy(&single, &raw, 4);
            value = single;
        } else {
            const std::uint64_t raw = Little(bytes, at, 4) | std::uint64_t{Little(bytes, at + 4, 4)}
                                                                 << 32;
            std::memcpy(&value, &raw, 8);
        }
        // Floating-point sounds hold -1..1; anything else (or not a number) is clipped.
        value = std::isnan(value) ? 0.0 : std::clamp(value, -1.0, 1.0);
        return static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    if (size == 1) {
        // 8-bit sounds are unsigned around 128.
        return static_cast<std::int16_t>((static_cast<int>(Little(bytes, at, 1)) - 128) * 256);
    }
    // Wider sounds keep their top 16 bits.
    const std::uint32_t top = Little(bytes, at + static_cast<std::size_t>(size - 2), 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(top));
}

// Reads the "fmt " chunk; false, with the reason, unless it describes a
// sound that plays.
bool ReadFormat(std::string_view chunk, Format& format, std::string& reason) {
    if (chunk.size() < 16) {
        reason = "broken format description";
        return false;
    }
    format.tag = static_cast<int>(Little(chunk, 0, 2));
    format.channels = static_cast<int>(Little(chunk, 2, 2));
    format.rate = static_cast<int>(std::min<std::uint32_t>(Little(chunk, 4, 4), 1u << 30));
    format.bits = static_cast<int>(Little(chunk, 14, 2));
    if (format.tag == kFormatExtensible && chunk.size() >= 26) {
        // Tools write more than 16 bits or more than two channels this way;
        // the real format is the first two bytes of the sub-format.
        format.tag = static_cast<int>(Little(chunk, 24, 2));
    }
    const bool integer = format.tag == kFormatPcm && (format.bits == 8 || format.bits == 16 ||
                                                      format.bits == 24 || format.bits == 32);
    const bool floating = format.tag == kFormatFloat && (format.bits == 32 || format.bits == 64);
    if (!integer && !floating) {
        reason = "sample format " + std::to_string(format.tag) + " of " +
                 std::to_string(format.bits) + " bits, where PCM or floating point plays";
        return false;
    }
    if (format.channels != 1 && format.channels != 2) {
        reason = std::to_string(format.channels) + " channels, where mono or stereo plays";
        return false;
    }
    if (format.rate <= 0 || format.rate > 192000) {
        reason = "sample rate " + std::to_string(format.rate);
        return false;
    }
    return true;
}

std::optional<Samples> DecodeWave(std::string_view bytes, std::string& reason) {
    // Chunks follow the 12-byte header, each an id, a size and its bytes,
    // padded to an even length. A size beyond the end of the file (a cut-off
    // file) keeps what arrived.
    std::optional<Format> format;
    std::string_view data;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && !(format && haveData)) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::string_view body = bytes.substr(at + 8, std::min(size, bytes.size() - at - 8));
        if (id == "fmt " && !format) {
            Format read;
            if (!ReadFormat(body, read, reason)) {
                return std::nullopt;
            }
            format = read;
        } else if (id == "data" && !haveData) {
            data = body;
            haveData = true;
        }
        at += 8 + body.size() + (size & 1);
    }
    if (!format) {
        reason = "no format description";
        return std::nullopt;
    }
    const std::size_t frameSize =
        static_cast<std::size_t>(format->channels) * static_cast<std::size_t>(format->bits / 8);
    const std::size_t frames = haveData ? data.size() / frameSize : 0;
    if (frames == 0) {
        reason = "no sound in it";
        return std::nullopt;
    }
    if (frames > kMaxFrames) {
        reason = "too long";
        return std::nullopt;
    }
    Samples samples;
    samples.channels = format->channels;
    samples.rate = format->rate;
    samples.data.resize(frames * static_cast<std::size_t>(format->channels));
    const std::size_t sampleSize = static_cast<std::size_t>(format->bits / 8);
    for (std::size_t i = 0; i < samples.data.size(); ++i) {
        samples.data[i] = Sample(data, i * sampleSize, *format);
    }
    return samples;
}

}  // namespace

std::optional<Samples> DecodeSamples(std::string_view bytes, std::string& reason) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        reason = "not a WAV sound";
        return std::nullopt;
    }
    return DecodeWave(bytes, reason);
}

}  // namespace platform
