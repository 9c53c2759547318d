/*
 * Reads and writes the player's volumes, word view, difficulty and key table through the
 * saved-settings store, turning each stored text into a checked value with a default to fall back
 * on. A difficulty maps to its display name, replay word and high-score key through two arrays
 * kept in the enum's order.
 */
#include "game/playersettings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "game/savedsettings.h"
#include "platform/text.h"

namespace {

constexpr std::u16string_view kMusicVolume = u"volumeMusic";
constexpr std::u16string_view kEffectsVolume = u"volumeFx";
constexpr std::u16string_view kLookInWords = u"lookInWords";
constexpr std::u16string_view kDifficulty = u"difficulty";
constexpr std::u16string_view kKeys = u"keys";

constexpr std::array<std::string_view, kDifficultyCount> kWords = {"easy", "normal", "hard"};
constexpr std::array<std::u16string_view, kDifficultyCount> kNames = {u"Easy", u"Normal", u"Hard"};

// The saved value as a whole number from `low` to `high`; none when absent or
// anything else.
std::optional<int> SavedNumber(std::u16string_view key, int low, int high) {
    const auto value = ReadValue(key);
    // Only one to three plain digits pass, so a sign, a space or a fraction is unreadable. "07"
    // reads as 7, while "11" as a volume falls outside 0 to 10 and gives the default.
    if (!value || value->empty() || value->size() > 3 ||
        !std::all_of(value->begin(), value->end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    const int number = platform::LeadingInt(*value);
    if (number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

int VolumeStep(std::u16string_view key) {
    return SavedNumber(key, 0, kVolumeSteps).value_or(kVolumeSteps);
}

void SaveVolumeStep(std::u16string_view key, int step) {
    // A step of 15 is saved as 10, and -3 as 0.
    WriteInt(key, std::clamp(step, 0, kVolumeSteps));
}

std::string Utf8Value(std::u16string_view key) {
    const auto value = ReadValue(key);
    return value ? platform::Utf16ToUtf8(*value) : std::string();
}

}  // namespace

int MusicVolumeStep() {
    return VolumeStep(kMusicVolume);
}

int EffectsVolumeStep() {
    return VolumeStep(kEffectsVolume);
}

void SaveMusicVolumeStep(int step) {
    SaveVolumeStep(kMusicVolume, step);
}

void SaveEffectsVolumeStep(int step) {
    SaveVolumeStep(kEffectsVolume, step);
}

bool LookInWords() {
    // Only a saved 1 turns it on; a 0, a missing value or an unreadable one leaves it off.
    return SavedNumber(kLookInWords, 0, 1).value_or(0) == 1;
}

void SetLookInWords(bool on) {
    WriteBool(kLookInWords, on);
}

Difficulty ChosenDifficulty() {
    return DifficultyNamed(Utf8Value(kDifficulty)).value_or(Difficulty::kNormal);
}

void SetChosenDifficulty(Difficulty difficulty) {
    WriteValue(kDifficulty, platform::Utf8ToUtf16(DifficultyWord(difficulty)));
}

std::u16string_view DifficultyName(Difficulty difficulty) {
    return kNames[static_cast<int>(difficulty)];
}

std::string_view DifficultyWord(Difficulty difficulty) {
    return kWords[static_cast<int>(difficulty)];
}

std::optional<Difficulty> DifficultyNamed(std::string_view word) {
    // The word's place in kWords is the enum value, so "hard" at 2 gives kHard.
    const auto found = std::find(kWords.begin(), kWords.end(), word);
    if (found == kWords.end()) {
        return std::nullopt;
    }
    return static_cast<Difficulty>(found - kWords.begin());
}

std::u16string HighScoreKey(Difficulty difficulty) {
    if (difficulty == Difficulty::kNormal) {
        return u"highscore";
    }
    // Easy's key is "highscoreEasy" and Hard's is "highscoreHard".
    return u"highscore" + std::u16string(DifficultyName(difficulty));
}

Bindings SavedBindings() {
    const std::string text = Utf8Value(kKeys);
    std::string error;
    // An empty text skips parsing, and a failed parse also falls back to the defaults; the error
    // text is dropped.
    const auto saved = text.empty() ? std::nullopt : Bindings::FromText(text, error);
    return saved.value_or(Bindings::Defaults());
}

void SaveBindings(const Bindings& bindings) {
    WriteValue(kKeys, platform::Utf8ToUtf16(bindings.ToText()));
    // The table is saved first and then applied, so the player's table matches what is stored.
    SetPlayerBindings(bindings);
}

void ApplySavedBindings() {
    SetPlayerBindings(SavedBindings());
}
