#pragma once

#include <AL/alc.h>

#include <array>
#include <string>

#include "platform/audio.h"

namespace platform::openal {

// Sound through OpenAL: one source per voice. When the device cannot be
// opened everything still works and plays nothing. The desktop and the
// browser share it: in the browser emscripten's OpenAL plays through Web
// Audio, which the page may only start once the player clicks or types.
class Audio : public platform::Audio {
  public:
    Audio() = default;
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default device and makes a context current; on failure sets
    // `reason` to the message of the step that failed, returns false, and the
    // audio stays silent.
    bool Open(std::string& reason);
    // Releases the sources, buffers, context and device; safe to call twice.
    void Close();

  protected:
    std::unique_ptr<platform::Sound> OpenSound(std::string_view name,
                                               const Samples& samples) override;
    void PlayVoice(int voice, const platform::Sound& sound, bool loop) override;
    void StopVoice(int voice) override;
    void PauseVoice(int voice) override;
    void ResumeVoice(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;

  private:
    class Buffer;

    bool Ready() const { return context_ != nullptr; }
    int State(int voice) const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::array<unsigned, kVoices> sources_{};
};

}  // namespace platform::openal
