#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace platform {

struct Samples;

// A decoded sound sample, held by the backend.
class Sound {
  public:
    explicit Sound(std::string name) : name_(std::move(name)) {}
    virtual ~Sound() = default;
    // The asset name it was loaded from.
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
};

// Sound effects on numbered channels and one music player with a voice of its
// own. Names are asset names. This class keeps the rules every backend shares
// (decoding, a missing sound reported once, music cached, channels checked,
// volumes kept within 0..1, what a pause or a minimised window stops); a
// backend only opens decoded samples and plays, stops, pauses, resumes and
// sets the volume of its voices.
class Audio {
  public:
    static constexpr int kChannels = 3;
    // The voice the music plays on, after the channels'.
    static constexpr int kMusicVoice = kChannels;
    static constexpr int kVoices = kChannels + 1;

    virtual ~Audio() = default;

    // Null when the file is missing or cannot be decoded.
    std::shared_ptr<Sound> LoadSound(std::string_view name);
    // Playing on a channel stops what it played before. Channels outside
    // 0..kChannels-1 are ignored.
    void PlaySound(const Sound& sound, int channel, bool loop);
    void StopChannel(int channel);
    void SetChannelVolume(int channel, float volume);

    // False when the music cannot be played.
    bool PlayMusic(std::string_view name, bool loop);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void SetMusicVolume(float volume);

    // While the window is minimised everything that plays is paused, and
    // resumed on restore, independently of PauseMusic and ResumeMusic.
    void Suspend();
    void Resume();

  protected:
    // A sound for decoded samples; never null (a backend without a device
    // gives one that plays nothing).
    virtual std::unique_ptr<Sound> OpenSound(std::string_view name, const Samples& samples) = 0;
    // Starts `sound` on a voice from its beginning, replacing what it played.
    virtual void PlayVoice(int voice, const Sound& sound, bool loop) = 0;
    virtual void StopVoice(int voice) = 0;
    // Pausing a voice that has stopped, or resuming one that is not paused,
    // does nothing: a sound that ended on its own must not start again.
    virtual void PauseVoice(int voice) = 0;
    virtual void ResumeVoice(int voice) = 0;
    virtual void SetVoiceVolume(int voice, float volume) = 0;

    // Drops the cached music, for a backend that must release its sounds
    // before its device goes.
    void ForgetMusic();

  private:
    // What this class asked of a voice; a voice it started may since have
    // ended on its own, which the backend's pause and resume allow for.
    struct Voice {
        bool started = false;
        bool paused = false;  // by PauseMusic, apart from a suspension
    };

    std::shared_ptr<Sound> Decode(std::string_view name);
    void Start(int voice, const Sound& sound, bool loop);
    void Stop(int voice);
    void SetSuspended(bool suspended);

    std::array<Voice, kVoices> voices_{};
    bool suspended_ = false;
    std::map<std::string, std::shared_ptr<Sound>, std::less<>> musicCache_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
