/*
 * Drives the current device's audio through state kept at file level: a cache of loaded sounds by
 * name, the name of the last piece started, and the duck. StartAudio stops every channel, applies
 * the saved mute and volume settings and sets the file extensions; GetSound fills the cache on
 * first use. PlaySting lowers musicLevel and UpdateAudio, called each tick, brings it back;
 * ApplyMusicMute multiplies the player's level by it, so the duck and the volume setting combine.
 * The state is registered with WhenDeviceEnds, so ResetGameAudio clears it when the device goes.
 */
#include "game/gameaudio.h"

#include <algorithm>
#include <map>
#include <optional>

#include "game/playersettings.h"
#include "game/savedsettings.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/text.h"

namespace {

// A failed load leaves a null entry, which GetSound tries to fill again at the next call.
std::map<std::u16string, std::shared_ptr<platform::Sound>> sounds;
std::u16string soundExtension;
std::u16string musicExtension;
// What ChangeMusic compares against; StopMusic and ResetGameAudio clear it.
std::u16string currentMusic;

// Effects take the channels before it; the bed under an ending plays here.
constexpr int kBedChannel = platform::Audio::kChannels - 1;

// Under a sting the music falls by 10.5 dB, holds, then comes back up.
constexpr float kDuckedVolume = 0.3f;
constexpr int kDuckHoldMs = 2500;
constexpr int kDuckReleaseMs = 1500;
// The game time the music was ducked at; none while it is not.
std::optional<int> duckedAt;
// Multiplies the player's music level: 1 normally, kDuckedVolume under a sting, between the two on
// the way back.
float musicLevel = 1;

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
        // The bed of a previous ending stops with any new piece.
        audio->StopChannel(kBedChannel);
        // A piece that cannot be played is reported by the platform; the game goes on.
        audio->PlayMusic(platform::Utf16ToUtf8(name + musicExtension), loop);
    }
}

// The player's volume setting, 0 when muted.
float Level(bool muted, int step) {
    // A step equal to kVolumeSteps gives 1, half of it 0.5.
    return muted ? 0.0f : static_cast<float>(step) / kVolumeSteps;
}

void ApplyMusicMute(bool muted) {
    if (platform::Audio* audio = Device()) {
        const float level = Level(muted, MusicVolumeStep());
        // The bed channel takes the player's level without the duck.
        audio->SetMusicVolume(level * musicLevel);
        audio->SetChannelVolume(kBedChannel, level);
    }
}

void ApplyEffectsMute(bool muted) {
    if (platform::Audio* audio = Device()) {
        const float level = Level(muted, EffectsVolumeStep());
        for (int channel = 0; channel < kBedChannel; ++channel) {
            audio->SetChannelVolume(channel, level);
        }
    }
}

}  // namespace

void StartAudio() {
    // Sounds loaded earlier are loaded again on their next GetSound.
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
    // Before this, names are loaded with no extension added.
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
        Device()->PlaySound(*sound, std::clamp(channel, 0, kBedChannel - 1), loop);
    }
}

void PlaySting(const std::u16string& name) {
    PlaySound(name, 0, false);
    // The music drops at once, before the next UpdateAudio.
    duckedAt = platform::Millisecs();
    musicLevel = kDuckedVolume;
    ApplyMusicMute(MusicMuted());
}

void UpdateAudio() {
    if (!duckedAt) {
        return;
    }
    // Example: 3250 ms after the sting is past the 2500 ms hold, so the level is 0.3 + 0.7 * 750 /
    // 1500 = 0.65; at 4000 ms and after it is 1 and the duck ends.
    const int since = platform::Millisecs() - *duckedAt;
    float level = 1;
    // A clock restarted by a new game ends the duck at once.
    if (since >= 0 && since < kDuckHoldMs) {
        level = kDuckedVolume;
    } else if (since >= 0 && since < kDuckHoldMs + kDuckReleaseMs) {
        level = kDuckedVolume +
                (1 - kDuckedVolume) * static_cast<float>(since - kDuckHoldMs) / kDuckReleaseMs;
    }
    if (level >= 1) {
        duckedAt.reset();
    }
    // The device is only told when the level has changed.
    if (level != musicLevel) {
        musicLevel = level;
        ApplyMusicMute(MusicMuted());
    }
}

void PlayEnding(const std::u16string& piece, const std::u16string& bed) {
    StartMusic(piece, false);
    if (const auto sound = GetSound(bed)) {
        Device()->PlaySound(*sound, kBedChannel, true);
    }
}

void ChangeMusic(const std::u16string& name, bool loop) {
    // Compares with the last piece started, not with what still plays, so a piece started without
    // looping that has ended is not started again.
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
        audio->StopChannel(kBedChannel);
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
    // Saved first, then applied with the new value rather than read back.
    ApplyMusicMute(muted);
}

void SetEffectsMuted(bool muted) {
    WriteBool(u"mutedFx", muted);
    ApplyEffectsMute(muted);
}

void SetMusicVolume(int step) {
    SaveMusicVolumeStep(step);
    ApplyMusicMute(MusicMuted());
}

void SetEffectsVolume(int step) {
    SaveEffectsVolumeStep(step);
    ApplyEffectsMute(EffectsMuted());
}

void ResetGameAudio() {
    // Only the game's state is cleared; no channel is stopped.
    duckedAt.reset();
    musicLevel = 1;
    sounds.clear();
    soundExtension.clear();
    musicExtension.clear();
    currentMusic.clear();
}
