/*
 * Records each voice call the shared audio rules make as an AudioEvent, in call order, so a test
 * can compare the list. Opening a sound ignores the decoded samples and returns a sound built from
 * its name alone.
 */
#include "platform/headless/audio.h"

namespace platform::headless {

using Kind = AudioEvent::Kind;

std::unique_ptr<platform::Sound> Audio::OpenSound(std::string_view name, const Samples&) {
    events_.push_back({Kind::kOpen, std::string(name)});
    return std::make_unique<platform::Sound>(std::string(name));
}

void Audio::PlayVoice(int voice, const platform::Sound& sound, bool loop) {
    events_.push_back({Kind::kPlay, sound.Name(), voice, loop});
}

void Audio::StopVoice(int voice) {
    events_.push_back({Kind::kStop, {}, voice});
}

void Audio::PauseVoice(int voice) {
    events_.push_back({Kind::kPause, {}, voice});
}

void Audio::ResumeVoice(int voice) {
    events_.push_back({Kind::kResume, {}, voice});
}

void Audio::SetVoiceVolume(int voice, float volume) {
    events_.push_back({Kind::kVolume, {}, voice, false, volume});
}

}  // namespace platform::headless
