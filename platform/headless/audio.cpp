#include "platform/headless/audio.h"

#include <filesystem>

#include "platform/files.h"

namespace platform::headless {
namespace {

struct NamedSound : platform::Sound {
    explicit NamedSound(std::string name) : name(std::move(name)) {}
    std::string name;
};

}  // namespace

bool Audio::Exists(std::string_view name) const {
    std::error_code error;
    return std::filesystem::is_regular_file(AssetPath(name), error);
}

std::shared_ptr<platform::Sound> Audio::LoadSound(std::string_view name) {
    if (!Exists(name)) {
        return nullptr;
    }
    return std::make_shared<NamedSound>(std::string(name));
}

void Audio::Record(AudioEvent::Kind kind, std::string_view name, int channel, bool loop,
                   float volume) {
    events_.push_back({kind, std::string(name), channel, loop, volume});
}

void Audio::PlaySound(const platform::Sound& sound, int channel, bool loop) {
    Record(AudioEvent::Kind::kPlaySound, static_cast<const NamedSound&>(sound).name, channel, loop);
}

void Audio::StopChannel(int channel) {
    Record(AudioEvent::Kind::kStopChannel, {}, channel);
}

void Audio::SetChannelVolume(int channel, float volume) {
    Record(AudioEvent::Kind::kChannelVolume, {}, channel, false, volume);
}

bool Audio::PlayMusic(std::string_view name, bool loop) {
    if (!Exists(name)) {
        return false;
    }
    Record(AudioEvent::Kind::kPlayMusic, name, -1, loop);
    return true;
}

void Audio::StopMusic() {
    Record(AudioEvent::Kind::kStopMusic);
}
void Audio::PauseMusic() {
    Record(AudioEvent::Kind::kPauseMusic);
}
void Audio::ResumeMusic() {
    Record(AudioEvent::Kind::kResumeMusic);
}

void Audio::SetMusicVolume(float volume) {
    Record(AudioEvent::Kind::kMusicVolume, {}, -1, false, volume);
}

void Audio::Suspend() {
    Record(AudioEvent::Kind::kSuspend);
}
void Audio::Resume() {
    Record(AudioEvent::Kind::kResume);
}

}  // namespace platform::headless
