#pragma once

#include <memory>

#include "framework/afont.h"
#include "platform/headless/graphics.h"

// A font easy to measure, for the bubbles and the hint bar: every printable
// code 10 pixels wide in cells of 16 x 20, its picture made in memory.
inline std::shared_ptr<AFont> EvenFont(platform::headless::Graphics& graphics) {
    graphics.AddImage("glyphs.png", 16 * 19, 20 * 5);
    auto font = std::make_shared<AFont>();
    font->minChar = 32;
    font->maxChar = 126;
    font->defaultChar = '?';
    font->height = 20;
    font->widths.assign(95, 10);
    font->atlas = std::make_shared<ATextureAtlas>(u"glyphs.png", 16, 20, 0, 0);
    return font;
}
