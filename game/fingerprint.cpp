#include "game/fingerprint.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/text.h"

namespace {

// The city map comes first, under the shipped map's name whichever map it
// is: the same map played from another folder plays the same game.
constexpr const char* kDecidingFiles[] = {"crimecity.tmx", "button.png", "button_pressed.png"};

}  // namespace

void Fingerprint::Add(std::string_view bytes) {
    for (const char c : bytes) {
        value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
}

void Fingerprint::Add(std::u16string_view text) {
    for (const char16_t unit : text) {
        Add(static_cast<int>(unit));
    }
}

void Fingerprint::Add(float value) {
    // The float's bits; memcpy, as the browser's standard library has no bit_cast.
    std::uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    Add(static_cast<int>(bits));
}

void Fingerprint::Add(int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                          static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
    Add(std::string_view(bytes, sizeof(bytes)));
}

std::string Fingerprint::Hex() const {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value_));
    return text;
}

std::string GameDataFingerprint(const std::filesystem::path& dataDirectory,
                                const CityChoice& city) {
    Fingerprint fingerprint;
    for (const char* name : kDecidingFiles) {
        // Each file's name and length come before its bytes, so that bytes
        // moved from one file to the next change the fingerprint; a missing
        // file counts as one of its own. An absolute map path stays itself.
        const std::filesystem::path file = name == kDecidingFiles[0]
                                               ? dataDirectory / platform::Utf16ToUtf8(city.mapPath)
                                               : dataDirectory / name;
        std::string unread;
        // Past the largest file the game reads, a file counts as one it cannot read.
        const auto bytes = platform::ReadFile(file, unread, platform::kMaxPictureFileBytes);
        fingerprint.Add(std::string_view(name));
        fingerprint.Add(bytes ? static_cast<int>(bytes->size()) : -1);
        fingerprint.Add(bytes ? std::string_view(*bytes) : std::string_view());
    }
    // Left out at its usual size, so that replays of the usual game keep theirs.
    if (city.crowd != CityChoice::kDefaultCrowd) {
        fingerprint.Add(std::string_view("crowd"));
        fingerprint.Add(city.crowd);
    }
    return fingerprint.Hex();
}
