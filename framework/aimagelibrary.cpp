#include "framework/aimagelibrary.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/device.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace {

// By the canonical path of the picture's file, so that one file named in
// many ways ("a.png", "x/../a.png", a link to it) is loaded once.
std::map<std::u16string, AImageNode>& Library() {
    static std::map<std::u16string, AImageNode> library;
    return library;
}

// The canonical paths of the names asked for, worked out once a name.
std::map<std::u16string, std::u16string>& CanonicalNames() {
    static std::map<std::u16string, std::u16string> names;
    return names;
}

// The pixels of every picture held take at most this much memory, whatever
// a map names; past it, pictures are refused, and that is said once.
constexpr long long kPixelBudget = 256LL << 20;
long long& PixelsHeld() {
    static long long held = 0;
    return held;
}
bool& BudgetReported() {
    static bool reported = false;
    return reported;
}

long long PixelBytes(const platform::Image& image) {
    return 4LL * image.Width() * image.Frames() * image.Height();
}

const std::u16string& CanonicalName(const std::u16string& path) {
    auto [found, added] = CanonicalNames().try_emplace(path, path);
    const std::string name = platform::Utf16ToUtf8(path);
    if (added && name.find("://") == std::string::npos) {
        std::error_code error;
        const auto canonical = std::filesystem::weakly_canonical(platform::AssetPath(name), error);
        if (!error) {
            found->second = platform::Utf8ToUtf16(canonical.string());
        }
    }
    return found->second;
}

// Paths already reported, so each is reported once however often it
// is asked for.
std::set<std::u16string>& Reported() {
    static std::set<std::u16string> reported;
    return reported;
}

// A failure of the picture whose canonical path is `canonical`, named by the
// path it was read from (in which data folder, say).
void ReportFailure(const std::u16string& canonical, const std::u16string& path,
                   const std::string& reason) {
    if (Reported().insert(canonical).second) {
        std::fprintf(stderr, "Cannot load picture \"%s\": %s\n",
                     platform::Printable(platform::AssetPath(platform::Utf16ToUtf8(path))).c_str(),
                     reason.c_str());
    }
}

}  // namespace

std::u16string ImageKey(const std::u16string& path, int frameCount, int flags) {
    return path + u"$$" + platform::DecimalText(frameCount) + u"$$" + platform::DecimalText(flags);
}

std::shared_ptr<platform::Image> GetImage(const std::u16string& path, int frameCount, int flags) {
    auto& library = Library();
    const std::u16string& canonical = CanonicalName(path);
    const std::u16string key = ImageKey(canonical, frameCount, flags);
    if (const auto found = library.find(key); found != library.end()) {
        return found->second.image;
    }
    // The textures are the installed device's: they go with it.
    platform::WhenDeviceEnds(&library, ResetImageLibrary);
    AImageNode node;
    std::string reason;
    node.image = platform::CurrentGraphics().LoadImage(platform::Utf16ToUtf8(path), frameCount,
                                                       flags, reason);
    node.path = path;
    node.frameCount = frameCount;
    node.flags = flags;
    if (!node.image) {
        ReportFailure(canonical, path, reason);
    } else if (PixelsHeld() + PixelBytes(*node.image) > kPixelBudget) {
        if (!std::exchange(BudgetReported(), true)) {
            ReportFailure(canonical, path,
                          std::to_string(node.image->Width() * node.image->Frames()) + " x " +
                              std::to_string(node.image->Height()) +
                              " pixels more would pass the " + std::to_string(kPixelBudget >> 20) +
                              " MiB that the pictures held at once may take; pictures past it "
                              "are left out");
        }
        node.image->Discard();
        node.image = nullptr;
    } else {
        PixelsHeld() += PixelBytes(*node.image);
    }
    return library.emplace(key, std::move(node)).first->second.image;
}

void SetPersistent(const std::u16string& path, bool persistent) {
    for (auto& [key, node] : Library()) {
        if (node.path == path) {
            node.persistent = persistent;
            return;
        }
    }
}

void ReleaseTransient() {
    auto& library = Library();
    for (auto entry = library.begin(); entry != library.end();) {
        AImageNode& node = entry->second;
        if (node.persistent) {
            ++entry;
            continue;
        }
        if (node.image) {
            PixelsHeld() -= PixelBytes(*node.image);
            node.image->Discard();
        }
        entry = library.erase(entry);
    }
    CanonicalNames().clear();
    BudgetReported() = false;
}

void PreloadAll() {
    auto& graphics = platform::CurrentGraphics();
    for (const auto& [key, node] : Library()) {
        if (node.image) {
            graphics.DrawImage(*node.image, static_cast<float>(-node.image->Width()), 0);
        }
    }
}

void ResetImageLibrary() {
    for (auto& [key, node] : Library()) {
        if (node.image) {
            node.image->Discard();
        }
    }
    Library().clear();
    Reported().clear();
    CanonicalNames().clear();
    PixelsHeld() = 0;
    BudgetReported() = false;
}

std::size_t ImageLibrarySize() {
    return Library().size();
}
