#include "framework/aimagelibrary.h"

#include <cstdio>
#include <map>
#include <set>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace {

std::map<std::u16string, AImageNode>& Library() {
    static std::map<std::u16string, AImageNode> library;
    return library;
}

// Paths already reported, so each is reported once however often it
// is asked for.
std::set<std::u16string>& Reported() {
    static std::set<std::u16string> reported;
    return reported;
}

void ReportFailure(const std::u16string& path, const std::string& reason) {
    if (Reported().insert(path).second) {
        std::fprintf(stderr, "Cannot load picture \"%s\": %s\n", platform::Printable(path).c_str(),
                     reason.c_str());
    }
}

}  // namespace

std::u16string ImageKey(const std::u16string& path, int frameCount, int flags) {
    return path + u"$$" + platform::DecimalText(frameCount) + u"$$" + platform::DecimalText(flags);
}

std::shared_ptr<platform::Image> GetImage(const std::u16string& path, int frameCount, int flags) {
    auto& library = Library();
    const std::u16string key = ImageKey(path, frameCount, flags);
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
        ReportFailure(path, reason);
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
            node.image->Discard();
        }
        entry = library.erase(entry);
    }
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
}

std::size_t ImageLibrarySize() {
    return Library().size();
}
