#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform::headless {

// One low-level call the shared rules made of the backend.
struct AudioEvent {
    enum class Kind { kOpen, kPlay, kStop, kPause, kResume, kVolume };
    Kind kind;
    std::string name;  // the sound's asset name, for kOpen and kPlay
    int voice = -1;    // a channel, or Audio::kMusicVoice
    bool loop = false;
    float volume = 0;

    bool operator==(const AudioEvent&) const = default;
};

// Sound without a device: sounds are decoded as the player's are, and every
// call on a voice is recorded instead of heard.
class Audio : public platform::Audio {
  public:
    const std::vector<AudioEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }

  protected:
    std::unique_ptr<platform::Sound> OpenSound(std::string_view name,
                                               const Samples& samples) override;
    void PlayVoice(int voice, const platform::Sound& sound, bool loop) override;
    void StopVoice(int voice) override;
    void PauseVoice(int voice) override;
    void ResumeVoice(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;

  private:
    std::vector<AudioEvent> events_;
};

}  // namespace platform::headless
