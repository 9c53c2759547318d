#pragma once

#include <memory>
#include <string>

namespace platform {
class Sound;
}

// The game's sound effects and music over the current device's audio: named
// sounds loaded once, one piece of music at a time, and the mute settings
// applied at start-up. Names are bare asset names ("loselife", "suspenso");
// the file extension is added here. Without an audio device nothing plays.

// Applies the saved mute flags (creating them as 0 when missing) to the music
// and to every effect channel, stops the channels and forgets loaded sounds.
void StartAudio();

// Null when the file cannot be loaded; a failed sound is tried again at the
// next call.
std::shared_ptr<platform::Sound> GetSound(const std::u16string& name);
// Effects play on channel 0 or 1 (others are forced into that range); playing
// on a channel stops what it played before. Channel 2 is the music's bed.
void PlaySound(const std::u16string& name, int channel, bool loop);

// A sting the player must not miss: the effect on channel 0, with the music
// ducked under it (at once, for 2.5 s of game time, then back up over 1.5 s
// as UpdateAudio follows the game's clock).
void PlaySting(const std::u16string& name);
// Once a tick: the ducked music's way back up.
void UpdateAudio();

// The end of a game: `piece` once, as music, with `bed`, a quiet loop,
// under it from the start and on after it, until the music changes or stops,
// so that the end screens are never silent. The bed plays on the channel the
// effects leave free, at the music's setting.
void PlayEnding(const std::u16string& piece, const std::u16string& bed);

// Starts the piece unless it is the one last started.
void ChangeMusic(const std::u16string& name, bool loop);
// Starts the piece, from the beginning even when it already plays.
void PlayMusic(const std::u16string& name, bool loop);
// After this, ChangeMusic starts any piece again.
void StopMusic();
void PauseMusic();
void ResumeMusic();

// The mute settings as saved (a missing one is created as not muted).
bool MusicMuted();
bool EffectsMuted();
// Saves the setting and applies it at once to the music, or to every effect
// channel.
void SetMusicMuted(bool muted);
void SetEffectsMuted(bool muted);

// Saves the volume step (playersettings) and applies it at once; a muted
// music or effects stays silent.
void SetMusicVolume(int step);
void SetEffectsVolume(int step);

// Back to the state before StartAudio: no sounds, no current piece, no file
// extension; what the device's end does. The platform's audio itself is left
// as it is.
void ResetGameAudio();
