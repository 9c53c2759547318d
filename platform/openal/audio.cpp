#include "platform/openal/audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/samples.h"

namespace platform::openal {

// A decoded sample in an OpenAL buffer (or none while there is no device).
class Audio::Buffer : public platform::Sound {
  public:
    Buffer(std::string_view name, const Samples& samples) : Sound(std::string(name)) {
        if (!alcGetCurrentContext()) {
            return;
        }
        alGenBuffers(1, &id_);
        alBufferData(
            id_, samples.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data.data(),
            static_cast<ALsizei>(samples.data.size() * sizeof(std::int16_t)), samples.rate);
    }
    ~Buffer() override {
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

bool Audio::Open(std::string& reason) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        reason = "alcOpenDevice failed";
        return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_) {
        reason = "alcCreateContext failed";
        return false;
    }
    if (!alcMakeContextCurrent(context_)) {
        alcDestroyContext(context_);
        context_ = nullptr;
        reason = "alcMakeContextCurrent failed";
        return false;
    }
    alGenSources(kVoices, sources_.data());
#ifndef __EMSCRIPTEN__
    // OpenAL Soft pans a mono sound into two speakers at 0.625 of its level
    // each (measured through its wave writer); the listener's gain gives that
    // back, so that a sound's full scale is the output's and the mix peaks
    // where the sounds were made to (-1 dBFS). The browser's panning was not
    // measured, so it keeps its own level.
    alListenerf(AL_GAIN, 1.6f);
#endif
    return true;
}

void Audio::Close() {
    if (context_) {
        alSourceStopv(kVoices, sources_.data());
        alDeleteSources(kVoices, sources_.data());
        // Buffers can only be deleted once no source uses them.
        ForgetMusic();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

int Audio::State(int voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
    return state;
}

std::unique_ptr<platform::Sound> Audio::OpenSound(std::string_view name, const Samples& samples) {
    return std::make_unique<Buffer>(name, samples);
}

void Audio::PlayVoice(int voice, const platform::Sound& sound, bool loop) {
    const auto& buffer = static_cast<const Buffer&>(sound);
    if (!Ready() || buffer.Id() == 0) {
        return;
    }
    const ALuint source = sources_[voice];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer.Id()));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void Audio::StopVoice(int voice) {
    if (Ready()) {
        alSourceStop(sources_[voice]);
    }
}

void Audio::PauseVoice(int voice) {
    if (Ready() && State(voice) == AL_PLAYING) {
        alSourcePause(sources_[voice]);
    }
}

void Audio::ResumeVoice(int voice) {
    if (Ready() && State(voice) == AL_PAUSED) {
        alSourcePlay(sources_[voice]);
    }
}

void Audio::SetVoiceVolume(int voice, float volume) {
    if (Ready()) {
        alSourcef(sources_[voice], AL_GAIN, volume);
    }
}

}  // namespace platform::openal
