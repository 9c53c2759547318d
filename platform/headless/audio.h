#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform::headless {

struct AudioEvent {
    enum class Kind {
        kPlaySound,
        kStopChannel,
        kChannelVolume,
        kPlayMusic,
        kStopMusic,
        kPauseMusic,
        kResumeMusic,
        kMusicVolume,
        kSuspend,
        kResume
    };
    Kind kind;
    std::string name;  // sound or music asset name, when there is one
    int channel = -1;
    bool loop = false;
    float volume = 0;
};

// Sound without a device: a sound loads when its file exists, and everything
// asked of the player is recorded.
class Audio : public platform::Audio {
  public:
    const std::vector<AudioEvent>& Events() const { return events_; }

    std::shared_ptr<platform::Sound> LoadSound(std::string_view name) override;
    void PlaySound(const platform::Sound& sound, int channel, bool loop) override;
    void StopChannel(int channel) override;
    void SetChannelVolume(int channel, float volume) override;
    bool PlayMusic(std::string_view name, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void SetMusicVolume(float volume) override;
    void Suspend() override;
    void Resume() override;

  private:
    bool Exists(std::string_view name) const;
    void Record(AudioEvent::Kind kind, std::string_view name = {}, int channel = -1,
                bool loop = false, float volume = 0);

    std::vector<AudioEvent> events_;
};

}  // namespace platform::headless
