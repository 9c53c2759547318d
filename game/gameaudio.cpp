#include "game/gameaudio.h"

#include <algorithm>
#include <map>

#include "game/savedsettings.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/text.h"

namespace {

std::map<std::u16string, std::shared_ptr<platform::Sound>> sounds;
std::u16string soundExtension;
std::u16string musicExtension;
std::u16string currentMusic;

platform::Audio* Device() {
    return platform::CurrentDevice().audio;
}

// The sounds are the installed device's buffers, and the piece is playing on
// it: both go with it.
void KeepUntilDeviceEnds() {
    platform::WhenDeviceEnds(&sounds, ResetGameAudio);
}

void StartMusic(const std::u16string& name, bool loop) {
    KeepUntilDeviceEnds();
    currentMusic = name;
    if (platform::Audio* audio = Device()) {
        // A piece that cannot be played is reported by the platform; the game goes on.
        audio->PlayMusic(platform::Utf16ToUtf8(name + musicExtension), loop);
    }
}

void ApplyMusicMute(bool muted) {
    if (platform::Audio* audio = Device()) {
        audio->SetMusicVolume(muted ? 0.0f : 1.0f);
    }
}

void ApplyEffectsMute(bool muted) {
    if (platform::Audio* audio = Device()) {
        for (int channel = 0; channel < platform::Audio::kChannels; ++channel) {
            audio->SetChannelVolume(channel, muted ? 0.0f : 1.0f);
        }
    }
}

}  // namespace

void StartAudio() {
    sounds.clear();
    platform::Audio* audio = Device();
    if (audio) {
        for (int channel = 0; channel < platform::Audio::kChannels; ++channel) {
            audio->StopChannel(channel);
        }
    }
    const bool mutedMusic = MusicMuted();
    const bool mutedEffects = EffectsMuted();
    ApplyMusicMute(mutedMusic);
    ApplyEffectsMute(mutedEffects);
    soundExtension = u".wav";
    musicExtension = u".wav";
    KeepUntilDeviceEnds();
}

std::shared_ptr<platform::Sound> GetSound(const std::u16string& name) {
    std::shared_ptr<platform::Sound>& sound = sounds[name];
    if (!sound) {
        KeepUntilDeviceEnds();
        if (platform::Audio* audio = Device()) {
            sound = audio->LoadSound(platform::Utf16ToUtf8(name + soundExtension));
        }
    }
    return sound;
}

void PlaySound(const std::u16string& name, int channel, bool loop) {
    const auto sound = GetSound(name);
    if (sound) {
        // GetSound only loads with a device present.
        Device()->PlaySound(*sound, std::clamp(channel, 0, 1), loop);
    }
}

void ChangeMusic(const std::u16string& name, bool loop) {
    if (name != currentMusic) {
        StartMusic(name, loop);
    }
}

void PlayMusic(const std::u16string& name, bool loop) {
    StartMusic(name, loop);
}

void StopMusic() {
    currentMusic.clear();
    if (platform::Audio* audio = Device()) {
        audio->StopMusic();
    }
}

void PauseMusic() {
    if (platform::Audio* audio = Device()) {
        audio->PauseMusic();
    }
}

void ResumeMusic() {
    if (platform::Audio* audio = Device()) {
        audio->ResumeMusic();
    }
}

bool MusicMuted() {
    return ReadBool(u"mutedBgMusic", false);
}

bool EffectsMuted() {
    return ReadBool(u"mutedFx", false);
}

void SetMusicMuted(bool muted) {
    WriteBool(u"mutedBgMusic", muted);
    ApplyMusicMute(muted);
}

void SetEffectsMuted(bool muted) {
    WriteBool(u"mutedFx", muted);
    ApplyEffectsMute(muted);
}

void ResetGameAudio() {
    sounds.clear();
    soundExtension.clear();
    musicExtension.clear();
    currentMusic.clear();
}
