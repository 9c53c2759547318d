#include "platform/files.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/device.h"
#include "platform/text.h"

namespace platform {
namespace {

bool HasScheme(std::string_view name) {
    const auto colon = name.find("://");
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (char c : name.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::filesystem::path FindDataDirectory(const std::filesystem::path& executable) {
    std::error_code error;
    if (std::filesystem::is_directory("data", error)) {
        return "./data/";
    }
    const auto beside = std::filesystem::weakly_canonical(executable, error).parent_path() / "data";
    if (!error && std::filesystem::is_directory(beside, error)) {
        return beside;
    }
    return "./data/";
}

std::string AssetPath(std::string_view name) {
    if (name.starts_with('/') || name.starts_with("./") || HasScheme(name)) {
        return std::string(name);
    }
    return (CurrentDevice().dataDirectory / std::filesystem::path(name)).string();
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::u16string LoadText(std::string_view assetName) {
    const auto bytes = ReadFile(AssetPath(assetName));
    return bytes ? DecodeText(*bytes) : std::u16string();
}

}  // namespace platform
