/*
 * Turns asset files into backend sounds and records, for each voice, what this class asked of it.
 * That record lets a game pause and a minimised window overlap without one undoing the other.
 * Every playback path goes through Start and Stop, which update voices_ alongside the backend
 * call. SetSuspended then touches only voices that are started and not paused by PauseMusic. Music
 * is decoded once and kept by name; effects go to the caller and are not kept.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/samples.h"
#include "platform/text.h"

namespace platform {
namespace {

bool IsChannel(int channel) {
    return channel >= 0 && channel < Audio::kChannels;
}

float ClampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<Sound> Audio::Decode(std::string_view name) {
    std::string reason;
    // A read failure and a decode failure both fill `reason`; when the read fails, decoding is
    // skipped and samples stays empty.
    const auto bytes = ReadFile(AssetPath(name), reason, kMaxSoundFileBytes);
    const auto samples = bytes ? DecodeSamples(*bytes, reason) : std::nullopt;
    if (!samples) {
        // reported_ gates only the message, so a sound asked for every frame prints one line, not
        // one per attempt.
        if (reported_.emplace(name).second) {
            std::fprintf(stderr, "Cannot load sound \"%s\": %s\n", Printable(name).c_str(),
                         reason.c_str());
        }
        return nullptr;
    }
    return OpenSound(name, *samples);
}

void Audio::Start(int voice, const Sound& sound, bool loop) {
    PlayVoice(voice, sound, loop);
    // The voice counts as started and not paused, so new music started over paused music plays.
    voices_[voice] = {true, false};
    // Nothing is heard while minimised; it starts with everything else on restore.
    if (suspended_) {
        PauseVoice(voice);
    }
}

void Audio::Stop(int voice) {
    StopVoice(voice);
    // A stopped voice is skipped by SetSuspended and PauseMusic.
    voices_[voice] = {};
}

std::shared_ptr<Sound> Audio::LoadSound(std::string_view name) {
    return Decode(name);
}

void Audio::PlaySound(const Sound& sound, int channel, bool loop) {
    if (IsChannel(channel)) {
        Start(channel, sound, loop);
    }
}

void Audio::StopChannel(int channel) {
    if (IsChannel(channel)) {
        Stop(channel);
    }
}

void Audio::SetChannelVolume(int channel, float volume) {
    if (IsChannel(channel)) {
        SetVoiceVolume(channel, ClampVolume(volume));
    }
}

bool Audio::PlayMusic(std::string_view name, bool loop) {
    auto cached = musicCache_.find(name);
    if (cached == musicCache_.end()) {
        auto sound = Decode(name);
        if (!sound) {
            return false;
        }
        // Only successful decodes are cached; a failed name is read and decoded again on each
        // call.
        cached = musicCache_.emplace(std::string(name), std::move(sound)).first;
    }
    Start(kMusicVoice, *cached->second, loop);
    return true;
}

void Audio::StopMusic() {
    Stop(kMusicVoice);
}

void Audio::PauseMusic() {
    auto& music = voices_[kMusicVoice];
    if (music.started && !music.paused) {
        music.paused = true;
        // While suspended the backend voice is already paused; only the flag changes, so a later
        // Resume leaves it paused.
        if (!suspended_) {
            PauseVoice(kMusicVoice);
        }
    }
}

void Audio::ResumeMusic() {
    auto& music = voices_[kMusicVoice];
    if (music.paused) {
        music.paused = false;
        if (!suspended_) {
            ResumeVoice(kMusicVoice);
        }
    }
}

void Audio::SetMusicVolume(float volume) {
    SetVoiceVolume(kMusicVoice, ClampVolume(volume));
}

void Audio::Suspend() {
    SetSuspended(true);
}

void Audio::Resume() {
    SetSuspended(false);
}

void Audio::SetSuspended(bool suspended) {
    // Returns early so that only a change of state reaches the backend.
    if (suspended_ == suspended) {
        return;
    }
    suspended_ = suspended;
    // Music the game paused stays paused either way.
    for (int voice = 0; voice < kVoices; ++voice) {
        if (voices_[voice].started && !voices_[voice].paused) {
            suspended ? PauseVoice(voice) : ResumeVoice(voice);
        }
    }
}

void Audio::ForgetMusic() {
    musicCache_.clear();
}

}  // namespace platform
