#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The values kept between runs (high score, mute flags), held in the one
// saved state text of the platform as key$$value entries joined by "||" in key
// order. The map is loaded from the current device's storage on first access
// and saved after every write, merged with what the file holds then, so that
// two copies of the game running at once lose none of each other's values.

// Keys ordered by their UTF-16 code units.
using SettingsMap = std::map<std::u16string, std::u16string, std::less<>>;

// Entries without "$$" are skipped; a later entry replaces an earlier one
// with the same key.
SettingsMap ParseSettings(std::u16string_view text);
std::u16string FormatSettings(const SettingsMap& settings);
// What a save of `own` writes over `saved` (another copy's work, maybe) after
// `changedKey` was written: the saved values, with the key just changed and
// the keys the file lacks taken from `own`, and the larger of the two for each high score (a key
// starting "highscore").
SettingsMap MergeSettings(SettingsMap saved, const SettingsMap& own,
                          std::u16string_view changedKey);

// The stored text of the key, read and written as it is; ReadValue writes
// nothing for an absent key.
std::optional<std::u16string> ReadValue(std::u16string_view key);
void WriteValue(std::u16string_view key, std::u16string value);

// The value's leading integer (platform::LeadingInt); 0 when the key is absent.
int ReadInt(std::u16string_view key);
void WriteInt(std::u16string_view key, int value);
// An absent key is written with the default, which is returned.
bool ReadBool(std::u16string_view key, bool defaultValue);
void WriteBool(std::u16string_view key, bool value);

// Forgets the loaded map, so that the next access loads it again from the
// device installed then; the device's end does it too.
void ResetSavedSettings();
