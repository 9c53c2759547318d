#include "game/savedsettings.h"

#include <optional>
#include <utility>

#include "platform/device.h"
#include "platform/storage.h"
#include "platform/text.h"

namespace {

constexpr std::u16string_view kEntrySeparator = u"||";
constexpr std::u16string_view kValueSeparator = u"$$";

// The best scores of any copy of the game (one a difficulty); other values
// are this copy's own.
constexpr std::u16string_view kHighScorePrefix = u"highscore";

bool IsHighScore(std::u16string_view key) {
    return key.starts_with(kHighScorePrefix);
}

std::optional<SettingsMap> settings;

SettingsMap& Loaded() {
    if (!settings) {
        platform::Storage* storage = platform::CurrentDevice().storage;
        settings = ParseSettings(storage ? storage->LoadState() : std::u16string());
        // Read from the installed device's storage: the next device reads its own.
        platform::WhenDeviceEnds(&settings, ResetSavedSettings);
    }
    return *settings;
}

// Another copy of the game may have saved since this one loaded: the save
// starts from what the file holds now, and this copy's own values go in.
void Save(std::u16string_view changedKey) {
    platform::Storage* storage = platform::CurrentDevice().storage;
    if (!storage) {
        return;
    }
    // The storage reports a failure itself, once; the run goes on with its values.
    storage->UpdateState([changedKey](std::u16string_view saved) {
        SettingsMap merged = MergeSettings(ParseSettings(saved), *settings, changedKey);
        // The best score any copy reached is the one this copy shows.
        for (const auto& [key, value] : merged) {
            if (IsHighScore(key)) {
                settings->insert_or_assign(key, value);
            }
        }
        return FormatSettings(merged);
    });
}

}  // namespace

SettingsMap ParseSettings(std::u16string_view text) {
    SettingsMap parsed;
    while (!text.empty()) {
        const std::size_t end = text.find(kEntrySeparator);
        const std::u16string_view entry = text.substr(0, end);
        text = end == std::u16string_view::npos ? std::u16string_view()
                                                : text.substr(end + kEntrySeparator.size());
        const std::size_t split = entry.find(kValueSeparator);
        if (split == std::u16string_view::npos) {
            continue;
        }
        // Like the key, the value ends at the next "$$".
        std::u16string_view value = entry.substr(split + kValueSeparator.size());
        value = value.substr(0, value.find(kValueSeparator));
        parsed.insert_or_assign(std::u16string(entry.substr(0, split)), std::u16string(value));
    }
    return parsed;
}

SettingsMap MergeSettings(SettingsMap saved, const SettingsMap& own,
                          std::u16string_view changedKey) {
    for (const auto& [key, value] : own) {
        const auto there = saved.find(key);
        if (there == saved.end()) {
            saved.emplace(key, value);
        } else if (IsHighScore(key)) {
            if (platform::LeadingInt(value) > platform::LeadingInt(there->second)) {
                there->second = value;
            }
        } else if (key == changedKey) {
            there->second = value;
        }
    }
    return saved;
}

std::u16string FormatSettings(const SettingsMap& entries) {
    std::u16string text;
    for (const auto& [key, value] : entries) {
        if (!text.empty()) {
            text += kEntrySeparator;
        }
        text += key;
        text += kValueSeparator;
        text += value;
    }
    return text;
}

int ReadInt(std::u16string_view key) {
    const SettingsMap& entries = Loaded();
    const auto found = entries.find(key);
    return found == entries.end() ? 0 : platform::LeadingInt(found->second);
}

std::optional<std::u16string> ReadValue(std::u16string_view key) {
    const SettingsMap& entries = Loaded();
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return std::nullopt;
    }
    return found->second;
}

void WriteValue(std::u16string_view key, std::u16string value) {
    Loaded().insert_or_assign(std::u16string(key), std::move(value));
    Save(key);
}

void WriteInt(std::u16string_view key, int value) {
    WriteValue(key, platform::DecimalText(value));
}

bool ReadBool(std::u16string_view key, bool defaultValue) {
    const SettingsMap& entries = Loaded();
    if (!entries.contains(key)) {
        WriteBool(key, defaultValue);
        return defaultValue;
    }
    return ReadInt(key) != 0;
}

void WriteBool(std::u16string_view key, bool value) {
    WriteInt(key, value ? 1 : 0);
}

void ResetSavedSettings() {
    settings.reset();
}
