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

std::optional<std::filesystem::path> FindDataDirectory(const std::filesystem::path& executable,
                                                       const std::filesystem::path& installedData,
                                                       std::string& error) {
    std::error_code ignored;
    const auto folder = std::filesystem::weakly_canonical(executable, ignored).parent_path();
    const std::filesystem::path candidates[] = {"./data/", folder / "data",
                                                (folder / installedData).lexically_normal()};
    std::string looked;
    for (const auto& candidate : candidates) {
        std::error_code missing;
        if (std::filesystem::is_directory(candidate, missing)) {
            return candidate;
        }
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    error = "No game data found; looked in " + looked;
    return std::nullopt;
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
