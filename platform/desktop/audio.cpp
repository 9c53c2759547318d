/*
 * Plays sounds and music through OpenAL once Open has made a context current; later calls check
 * that context first and do nothing without it, so a machine with no device runs silent. Files are
 * decoded into Buffer objects, each owning one OpenAL buffer: sounds go to the caller, and music
 * stays cached by name. Each channel maps to one fixed source and music has its own, all made in
 * Open and released in Close, which the destructor runs too.
 */
#include "platform/desktop/audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>

#include "platform/desktop/samples.h"
#include "platform/files.h"

namespace platform::desktop {

// A decoded sample in an OpenAL buffer (or none while there is no device).
class Audio::Buffer : public platform::Sound {
  public:
    explicit Buffer(const Samples& samples) {
        // Without a context id_ stays 0, and PlaySound skips such a buffer, so a sound loaded
        // before Open or on a silent machine never plays.
        if (!alcGetCurrentContext()) {
            return;
        }
        alGenBuffers(1, &id_);
        alBufferData(
            id_, samples.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data.data(),
            static_cast<ALsizei>(samples.data.size() * sizeof(std::int16_t)), samples.rate);
    }
    ~Buffer() override {
        // A buffer that outlives Close finds no current context and deletes nothing, since its
        // context is already gone.
        if (id_ != 0 && alcGetCurrentContext()) {
            alDeleteBuffers(1, &id_);
        }
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ALuint Id() const { return id_; }

  private:
    ALuint id_ = 0;
};

Audio::~Audio() {
    Close();
}

std::optional<std::string> Audio::Open() {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        return "alcOpenDevice failed";
    }
    context_ = alcCreateContext(device_, nullptr);
    // device_ stays open after this failure and the next one; Close releases it.
    if (!context_) {
        return "alcCreateContext failed";
    }
    if (!alcMakeContextCurrent(context_)) {
        alcDestroyContext(context_);
        context_ = nullptr;
        return "alcMakeContextCurrent failed";
    }
    alGenSources(kChannels, channels_.data());
    alGenSources(1, &music_);
    return std::nullopt;
}

void Audio::Close() {
    if (context_) {
        alSourceStopv(kChannels, channels_.data());
        alSourceStop(music_);
        alDeleteSources(kChannels, channels_.data());
        alDeleteSources(1, &music_);
        // Buffers can only be deleted once no source uses them.
        musicBuffer_.reset();
        musicCache_.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

void Audio::ReportOnce(std::string_view name) {
    // emplace is true only on a name's first insert, so each missing file is printed once; %.*s is
    // used because a string_view need not end in a null.
    if (reported_.emplace(name).second) {
        std::fprintf(stderr, "Cannot load sound \"%.*s\"\n", static_cast<int>(name.size()),
                     name.data());
    }
}

std::shared_ptr<Audio::Buffer> Audio::Decode(std::string_view name) {
    const auto bytes = ReadFile(AssetPath(name));
    const auto samples = bytes ? DecodeSamples(*bytes) : std::nullopt;
    if (!samples) {
        ReportOnce(name);
        return nullptr;
    }
    return std::make_shared<Buffer>(*samples);
}

std::shared_ptr<platform::Sound> Audio::LoadSound(std::string_view name) {
    return Decode(name);
}

void Audio::Play(unsigned source, const Buffer& buffer, bool loop) {
    // Stopping first lets the buffer be swapped on a source that is still playing, which OpenAL
    // refuses otherwise, and the sound restarts from its beginning.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer.Id()));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void Audio::PlaySound(const platform::Sound& sound, int channel, bool loop) {
    // The sound must have come from this class's LoadSound, which makes every Sound a Buffer.
    const auto& buffer = static_cast<const Buffer&>(sound);
    if (!Ready() || channel < 0 || channel >= kChannels || buffer.Id() == 0) {
        return;
    }
    Play(channels_[channel], buffer, loop);
}

void Audio::StopChannel(int channel) {
    if (Ready() && channel >= 0 && channel < kChannels) {
        alSourceStop(channels_[channel]);
    }
}

void Audio::SetChannelVolume(int channel, float volume) {
    if (Ready() && channel >= 0 && channel < kChannels) {
        alSourcef(channels_[channel], AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    }
}

bool Audio::PlayMusic(std::string_view name, bool loop) {
    auto cached = musicCache_.find(name);
    // A failed name is not cached, so every call retries it; a decoded track stays cached until
    // Close.
    if (cached == musicCache_.end()) {
        auto buffer = Decode(name);
        if (!buffer) {
            return false;
        }
        cached = musicCache_.emplace(std::string(name), std::move(buffer)).first;
    }
    if (Ready()) {
        Play(music_, *cached->second, loop);
    }
    musicBuffer_ = cached->second;
    return true;
}

void Audio::StopMusic() {
    if (Ready()) {
        alSourceStop(music_);
    }
}

void Audio::PauseMusic() {
    ALint state = 0;
    // The comma reads the state before comparing it. Only a playing track is paused, so a stopped
    // one never becomes paused for ResumeMusic to restart.
    if (Ready() && (alGetSourcei(music_, AL_SOURCE_STATE, &state), state == AL_PLAYING)) {
        alSourcePause(music_);
    }
}

void Audio::ResumeMusic() {
    ALint state = 0;
    if (Ready() && (alGetSourcei(music_, AL_SOURCE_STATE, &state), state == AL_PAUSED)) {
        alSourcePlay(music_);
    }
}

void Audio::SetMusicVolume(float volume) {
    if (Ready()) {
        alSourcef(music_, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    }
}

void Audio::Suspend() {
    if (!Ready()) {
        return;
    }
    // Only sources found playing are paused and listed, so Resume leaves alone any channel the
    // game stopped or music it paused.
    suspended_.clear();
    auto pauseIfPlaying = [this](ALuint source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            alSourcePause(source);
            suspended_.push_back(source);
        }
    };
    std::for_each(channels_.begin(), channels_.end(), pauseIfPlaying);
    pauseIfPlaying(music_);
}

void Audio::Resume() {
    if (!Ready()) {
        return;
    }
    for (ALuint source : suspended_) {
        alSourcePlay(source);
    }
    suspended_.clear();
}

}  // namespace platform::desktop
