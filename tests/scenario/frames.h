#pragma once

// Reading what a recorded frame shows, as a player would see it: the speech
// bubbles with their text, and where they lie.

#include <string>
#include <vector>

#include "platform/headless/graphics.h"

class AFont;

// A speech bubble as drawn: the bubble picture, its tint, the text written on
// it (read back from the glyphs of `font`, blanks left out, since a blank
// draws nothing a player could read) and the box around all of it.
struct DrawnBubble {
    std::u16string text;
    int red = 0, green = 0, blue = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    // Some part of it lies outside the clip of its batch, so it is cut.
    bool cut = false;

    // Whole, and inside the rectangle from (0, 0) to (width, height).
    bool WholeWithin(float width, float height) const;
    bool Overlaps(float otherLeft, float otherTop, float otherRight, float otherBottom) const;
};

// Every bubble of the frame in drawing order: a quad of "textbox.png" and the
// glyph quads of `font`, whose picture is `glyphs`, that follow it.
std::vector<DrawnBubble> ReadBubbles(const std::vector<platform::headless::DrawCall>& frame,
                                     const AFont& font, const std::string& glyphs = "twcen.png");

// The text without its blanks.
std::u16string WithoutBlanks(const std::u16string& text);
