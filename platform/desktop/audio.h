#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

// OpenAL's own names for its opaque handles, so that this header needs no AL include.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform::desktop {

// Sound through OpenAL: one source per channel and one for the music. When the
// device cannot be opened everything still works and plays nothing.
class Audio : public platform::Audio {
  public:
    Audio() = default;
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default device and makes a context current; on failure returns
    // the message of the step that failed, and the audio stays silent.
    std::optional<std::string> Open();
    // Releases the sources, buffers, context and device; safe to call twice.
    void Close();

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
    class Buffer;

    bool Ready() const { return context_ != nullptr; }
    std::shared_ptr<Buffer> Decode(std::string_view name);
    void Play(unsigned source, const Buffer& buffer, bool loop);
    void ReportOnce(std::string_view name);

    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    std::array<unsigned, kChannels> channels_{};
    unsigned music_ = 0;
    std::shared_ptr<Buffer> musicBuffer_;
    std::map<std::string, std::shared_ptr<Buffer>, std::less<>> musicCache_;
    std::vector<unsigned> suspended_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace platform::desktop
