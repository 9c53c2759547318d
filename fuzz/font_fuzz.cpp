// A font description as the program reads it: either a font or a one-line
// error with nothing in it that a terminal would act on, never a crash, a
// hang or a read past the width data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/afont.h"
#include "framework/aimagelibrary.h"
#include "oneline.h"
#include "platform/headless/device.h"
#include "platform/runtimeerror.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Device device;
    // The shipped fonts' pictures, so that mutations of them draw real cells.
    device.graphics.AddImage("twcen.png", 240, 154);
    device.graphics.AddImage("clockfont.png", 480, 231);
    device.graphics.AddImage("scorefont.png", 528, 280);
    {
        AFont font;
        try {
            font.LoadDescription({reinterpret_cast<const char*>(data), size}, u"fuzz.xml", u"");
            // Measuring and drawing every code a font can be asked for stays in bounds.
            std::u16string text;
            for (int code = 0; code < 0x10000; code += 97) {
                text.push_back(static_cast<char16_t>(code));
            }
            // And the single glyphs the shipped fonts list.
            text += u"\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u2026";
            font.TextWidth(text);
            font.DrawText(text, 400, 240, 0, 1.5f, 0);
            font.DrawText(text, 400, 240, -1, 0, 30);
        } catch (const platform::RuntimeError& error) {
            if (!fuzz::IsOneSafeLine(error.what())) {
                __builtin_trap();
            }
        }
    }
    // Whichever way it ended: what was drawn and loaded, the pictures and
    // the missing ones are forgotten, so memory stays flat.
    device.graphics.Reset();
    device.graphics.ForgetLoads();
    ResetImageLibrary();
    return 0;
}
