#pragma once

#include <memory>
#include <string_view>

namespace platform {

// A decoded sound sample, held by the backend.
class Sound {
  public:
    virtual ~Sound() = default;
};

// Sound effects on numbered channels and one music player with a channel of
// its own. Names are asset names.
class Audio {
  public:
    static constexpr int kChannels = 3;

    virtual ~Audio() = default;

    // Null when the file is missing or cannot be decoded.
    virtual std::shared_ptr<Sound> LoadSound(std::string_view name) = 0;
    // Playing on a channel stops what it played before. Channels outside
    // 0..kChannels-1 are ignored.
    virtual void PlaySound(const Sound& sound, int channel, bool loop) = 0;
    virtual void StopChannel(int channel) = 0;
    virtual void SetChannelVolume(int channel, float volume) = 0;

    // False when the music cannot be played.
    virtual bool PlayMusic(std::string_view name, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;

    // While the window is minimised everything that plays is paused, and
    // resumed on restore, independently of PauseMusic and ResumeMusic.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

}  // namespace platform
