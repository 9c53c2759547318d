#include "platform/statedirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/storage.h"
#include "platform/text.h"

namespace platform {
namespace {

// An environment variable that names an absolute path; relative ones are
// ignored, as the base directory rules say, rather than taken from wherever
// the game happens to be started.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

// Makes `folder` and every missing folder above it, each readable by the user
// alone; folders that exist keep their permissions.
bool MakePrivateDirectories(const std::filesystem::path& folder, std::string& reason) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = SystemReason(errno);
            return false;
        }
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        reason = SystemReason(ENOTDIR);
        return false;
    }
    return true;
}

void Tell(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

std::optional<std::filesystem::path> StateDirectory(std::string_view program, std::string& reason) {
    std::filesystem::path base;
    if (const auto stateHome = AbsoluteFromEnvironment("XDG_STATE_HOME")) {
        base = *stateHome;
    } else if (const auto home = AbsoluteFromEnvironment("HOME")) {
        base = *home / ".local" / "state";
    } else {
        reason =
            "No home folder to keep the saved state in (neither XDG_STATE_HOME nor HOME names "
            "one); the game plays on without saving";
        return std::nullopt;
    }
    const auto folder = (base / program).lexically_normal();
    std::string why;
    if (!MakePrivateDirectories(folder, why)) {
        reason = "Cannot make the folder for the saved state \"" + Printable(folder.string()) +
                 "\": " + why + "; the game plays on without saving";
        return std::nullopt;
    }
    return folder;
}

std::optional<std::filesystem::path> UserStateFile(std::string_view program,
                                                   std::string_view name) {
    std::string reason;
    const auto folder = StateDirectory(program, reason);
    if (!folder) {
        Tell(reason);
        return std::nullopt;
    }
    const auto file = *folder / name;
    const std::filesystem::path old(name);
    struct stat status {};
    if (::lstat(file.c_str(), &status) == 0 || errno != ENOENT ||
        ::lstat(old.c_str(), &status) != 0) {
        return file;
    }
    std::error_code ignored;
    const auto oldPath = Printable(std::filesystem::absolute(old, ignored).string());
    // One too large to be a state would be copied only to be refused ever after.
    const auto text = ReadFile(old, reason, Storage::kMaxStateBytes);
    if (!text) {
        Tell("The old saved state \"" + oldPath + "\" cannot be read (" + reason +
             "); it is not taken over");
    } else if (Storage(file).SaveState(DecodeText(*text))) {
        Tell("The saved state of \"" + oldPath + "\" is kept in \"" + Printable(file.string()) +
             "\" from now on; the old file is left as it was");
    }
    return file;
}

}  // namespace platform
