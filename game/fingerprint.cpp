#include "game/fingerprint.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/files.h"

namespace {

constexpr const char* kDecidingFiles[] = {"crimecity.tmx", "button.png", "button_pressed.png"};

// 64-bit FNV-1a.
class Hash {
  public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        }
    }
    std::uint64_t Value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string GameDataFingerprint(const std::filesystem::path& dataDirectory) {
    Hash hash;
    for (const char* name : kDecidingFiles) {
        // Each file's name and length come before its bytes, so that bytes
        // moved from one file to the next change the fingerprint; a missing
        // file counts as one of its own.
        const auto bytes = platform::ReadFile(dataDirectory / name);
        constexpr std::string_view kSeparator("\0", 1);
        hash.Add(name);
        hash.Add(kSeparator);
        hash.Add(bytes ? std::to_string(bytes->size()) : "missing");
        hash.Add(kSeparator);
        hash.Add(bytes ? *bytes : "");
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash.Value()));
    return text;
}
