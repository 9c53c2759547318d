#include "platform/storage.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {

Storage::Storage(std::filesystem::path file) : file_(std::move(file)) {}

std::u16string Storage::LoadState() {
    const auto bytes = ReadFile(file_);
    saved_ = bytes;
    return bytes ? DecodeText(*bytes) : std::u16string();
}

bool Storage::SaveState(std::u16string_view text) {
    const std::string bytes = Utf16ToUtf8(text);
    if (!saved_) {
        saved_ = ReadFile(file_);
    }
    if (saved_ && *saved_ == bytes) {
        return true;
    }
    auto temporary = file_;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    saved_ = bytes;
    return true;
}

}  // namespace platform
