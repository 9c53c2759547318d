/*
 * Turns one recorded frame of draw calls into the speech bubbles it shows. ReadBubbles walks the
 * quads in order: a "textbox.png" quad starts a bubble, tail quads are skipped, and glyph quads of
 * the font are decoded with GlyphOf and widen the box with Include. Any other picture, or a change
 * of scissor between calls, ends the bubble. Edges are compared with a half-pixel tolerance in
 * both InsideClip and WholeWithin.
 */
#include "frames.h"

#include <algorithm>
#include <cmath>

#include "framework/afont.h"

namespace {

using platform::headless::DrawCall;
using platform::headless::Quad;

// With clip x 0 and width 800, a quad whose right edge is 800.4 is inside, but one at 800.6 is
// not.
bool InsideClip(const Quad& quad, const platform::Rect& clip) {
    return quad.Left() >= clip.x - 0.5f && quad.Top() >= clip.y - 0.5f &&
           quad.Right() <= clip.x + clip.width + 0.5f &&
           quad.Bottom() <= clip.y + clip.height + 0.5f;
}

// The character a glyph quad shows: the cell its source lies in.
char16_t GlyphOf(const Quad& quad, const AFont& font) {
    const ATextureAtlas& atlas = *font.atlas;
    // Uses the middle of the source rectangle so edge rounding cannot slip into the next cell:
    // with 16-pixel cells and 16 columns, source x 32..48 and y 16..32 give column 2, row 1, so
    // minChar + 18. The max guards against a zero cell size.
    const int column = static_cast<int>(std::floor((quad.srcLeft + quad.srcRight) / 2)) /
                       std::max(atlas.cellWidth, 1);
    const int row = static_cast<int>(std::floor((quad.srcTop + quad.srcBottom) / 2)) /
                    std::max(atlas.cellHeight, 1);
    return static_cast<char16_t>(font.minChar + row * atlas.columns + column);
}

void Include(DrawnBubble& bubble, const Quad& quad, const platform::Rect& clip) {
    bubble.left = std::min(bubble.left, quad.Left());
    bubble.top = std::min(bubble.top, quad.Top());
    bubble.right = std::max(bubble.right, quad.Right());
    bubble.bottom = std::max(bubble.bottom, quad.Bottom());
    // Once any glyph is cut the whole bubble stays cut.
    bubble.cut = bubble.cut || !InsideClip(quad, clip);
}

}  // namespace

bool DrawnBubble::WholeWithin(float width, float height) const {
    return !cut && left >= -0.5f && top >= -0.5f && right <= width + 0.5f &&
           bottom <= height + 0.5f;
}

bool DrawnBubble::Overlaps(float otherLeft, float otherTop, float otherRight,
                           float otherBottom) const {
    // Strict comparisons, so boxes that only share an edge do not overlap.
    return left < otherRight && otherLeft < right && top < otherBottom && otherTop < bottom;
}

std::vector<DrawnBubble> ReadBubbles(const std::vector<DrawCall>& frame, const AFont& font,
                                     const std::string& glyphs) {
    std::vector<DrawnBubble> bubbles;
    bool reading = false;
    platform::Rect bubbleClip{};
    for (const DrawCall& call : frame) {
        // Text drawn under another clip (the hint bar's) is not the bubble's.
        const platform::Rect& clip = call.scissor;
        // The scissor is compared field by field; a textbox in the new call starts reading again
        // under its own clip.
        if (reading && (clip.x != bubbleClip.x || clip.y != bubbleClip.y ||
                        clip.width != bubbleClip.width || clip.height != bubbleClip.height)) {
            reading = false;
        }
        for (const Quad& quad : call.quads) {
            if (quad.picture == "textbox.png") {
                DrawnBubble bubble;
                bubble.red = quad.red;
                bubble.green = quad.green;
                bubble.blue = quad.blue;
                bubble.left = quad.Left();
                bubble.top = quad.Top();
                bubble.right = quad.Right();
                bubble.bottom = quad.Bottom();
                bubble.cut = !InsideClip(quad, call.scissor);
                bubbles.push_back(bubble);
                reading = true;
                bubbleClip = clip;
            } else if (reading && quad.picture == "bubbletail.png") {
                // The tail belongs to the bubble but holds no text.
                continue;
            } else if (reading && font.atlas && quad.picture == glyphs) {
                // Glyphs count only while a bubble is being read, so those before any textbox quad
                // or after a break are dropped.
                DrawnBubble& bubble = bubbles.back();
                const char16_t c = GlyphOf(quad, font);
                if (c != u' ') {
                    bubble.text += c;
                }
                // Blank glyphs add no text but still widen the box.
                Include(bubble, quad, call.scissor);
            } else {
                // Any other picture ends the bubble, so later glyphs are not added to it.
                reading = false;
            }
        }
    }
    return bubbles;
}

std::u16string WithoutBlanks(const std::u16string& text) {
    std::u16string result;
    // Only u' ' is removed; other whitespace stays.
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char16_t c) { return c != u' '; });
    return result;
}
