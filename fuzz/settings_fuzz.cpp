// The saved state text as the game reads its settings from it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/savedsettings.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = platform::DecodeText({reinterpret_cast<const char*>(data), size});
    const SettingsMap settings = ParseSettings(text);
    // A '|' next to the entry separator cannot be told from it; the game
    // stores no such text. Every other setting reads back as it was saved.
    bool storable = true;
    for (const auto& [key, value] : settings) {
        platform::LeadingInt(value);
        storable = storable && key.find(u'|') == std::u16string::npos &&
                   value.find(u'|') == std::u16string::npos;
    }
    if (storable && ParseSettings(FormatSettings(settings)) != settings) {
        __builtin_trap();
    }
    // A copy merging what it saved itself changes nothing; merged with a
    // file that lost everything, it keeps every value of its own.
    const std::u16string changed = settings.empty() ? u"" : settings.begin()->first;
    if (MergeSettings(settings, settings, changed) != settings ||
        MergeSettings({}, settings, changed) != settings) {
        __builtin_trap();
    }
    return 0;
}
