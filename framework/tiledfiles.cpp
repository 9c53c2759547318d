/*
 * Checks paths that a map names; each path is converted to UTF-8 and resolved through
 * platform::AssetPath before std::filesystem or a stream sees it.
 */
#include "framework/tiledfiles.h"

#include <filesystem>
#include <fstream>

#include "framework/tiledreader.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

std::u16string DirectoryOf(const std::u16string& path) {
    // "maps/a.tmx" gives "maps/", and a name with no slash gives an empty string.
    const auto slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

bool PathExists(const std::u16string& path) {
    // The error_code overload keeps a failed lookup from throwing; it answers false instead.
    std::error_code error;
    return std::filesystem::exists(platform::AssetPath(platform::Utf16ToUtf8(path)), error);
}

void RequireFileOrNothing(const std::u16string& path, const char* what) {
    std::error_code error;
    const auto status =
        std::filesystem::status(platform::AssetPath(platform::Utf16ToUtf8(path)), error);
    // A failed status reads as not existing, so nothing is thrown here and the later read reports
    // it.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw platform::RuntimeError(std::string(what) + " " + QuotedName(path) + " is not a file");
    }
}

void RequireReadPicture(const std::u16string& picture, const std::string& user) {
    // Its first bytes tell; a missing picture is reported where it is loaded.
    std::ifstream file(platform::AssetPath(platform::Utf16ToUtf8(picture)), std::ios::binary);
    // Up to eight bytes are read, and gcount gives how many arrived, fewer for a short or missing
    // file; an empty kind lets the picture through.
    char start[8] = {};
    file.read(start, sizeof start);
    const std::string kind = platform::UndecodedPictureKind(
        std::string_view(start, static_cast<std::size_t>(file.gcount())));
    if (!kind.empty()) {
        throw platform::RuntimeError(user + ": its picture " + QuotedName(picture) + " is " + kind +
                                     " picture; only PNG and JPEG pictures are read "
                                     "(convert it to PNG)");
    }
}
