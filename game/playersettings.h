#pragma once

#include <string>
#include <string_view>

#include "game/bindings.h"

// The player's choices beyond the two mute switches, kept with the saved
// settings under keys of their own. A key is written only once the player
// changes it, so a first start saves what it always did; a value that cannot
// be read counts as the default, and the other values stay as they are.

enum class Difficulty { kEasy, kNormal, kHard };
constexpr int kDifficultyCount = 3;

// Volumes go from 0 (silent) to this, the default, in whole steps.
constexpr int kVolumeSteps = 10;

int MusicVolumeStep();
int EffectsVolumeStep();
// Saved kept within 0 and kVolumeSteps; the audio applies them (gameaudio).
void SaveMusicVolumeStep(int step);
void SaveEffectsVolumeStep(int step);

// Off by default.
bool LookInWords();
void SetLookInWords(bool on);

// Normal by default.
Difficulty ChosenDifficulty();
void SetChosenDifficulty(Difficulty difficulty);
// "Easy", "Normal", "Hard".
std::u16string_view DifficultyName(Difficulty difficulty);
// The text a replay keeps ("easy", "normal", "hard"), and back; none for
// any other text.
std::string_view DifficultyWord(Difficulty difficulty);
std::optional<Difficulty> DifficultyNamed(std::string_view word);

// Where the best score of a difficulty is kept: Normal's is "highscore".
std::u16string HighScoreKey(Difficulty difficulty);

// The saved key table, the defaults when none is saved or it cannot be read.
Bindings SavedBindings();
// Saves the table and makes it the player's.
void SaveBindings(const Bindings& bindings);
// The player's bindings become the saved ones (at start-up).
void ApplySavedBindings();
