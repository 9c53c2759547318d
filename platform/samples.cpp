#include "platform/samples.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Longer sounds are refused: ten minutes of stereo is far beyond any the game plays.
constexpr sf_count_t kMaxFrames = 48000LL * 600;

// libsndfile reads from memory through these callbacks.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto& file = *static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file.bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) {
        target = file.position + offset;
    } else if (whence == SEEK_END) {
        target = size + offset;
    }
    if (target < 0 || target > size) {
        return -1;
    }
    file.position = target;
    return file.position;
}

sf_count_t Read(void* destination, sf_count_t count, void* user) {
    auto& file = *static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file.bytes.size());
    const sf_count_t available = std::clamp<sf_count_t>(size - file.position, 0, size);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, available);
    std::memcpy(destination, file.bytes.data() + file.position, static_cast<std::size_t>(n));
    file.position += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

}  // namespace

std::optional<Samples> DecodeSamples(std::string_view bytes) {
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) {
        return std::nullopt;
    }
    // Floating-point files hold -1..1; without scaling they would read as silence.
    sf_command(sound, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    std::optional<Samples> result;
    if ((info.channels == 1 || info.channels == 2) && info.samplerate > 0 &&
        info.samplerate <= 192000 && info.frames > 0 && info.frames <= kMaxFrames) {
        Samples samples;
        samples.channels = info.channels;
        samples.rate = info.samplerate;
        samples.data.resize(static_cast<std::size_t>(info.frames * info.channels));
        const sf_count_t frames = sf_readf_short(sound, samples.data.data(), info.frames);
        if (frames > 0) {
            samples.data.resize(static_cast<std::size_t>(frames * info.channels));
            result = std::move(samples);
        }
    }
    sf_close(sound);
    return result;
}

}  // namespace platform
