/*
 * Lays out and draws one line of text. Setters that change the size or placement of the text call
 * Invalidate, which marks the bounds stale and recomputes them at once through Layout. Colour and
 * style setters leave the bounds alone. Render turns the anchor into a screen point, then draws
 * the highlight copy, the drop copy and the text in that order, so the text lands on top.
 */
#include "framework/auilabel.h"

#include <algorithm>
#include <utility>

#include "framework/acamera.h"
#include "platform/device.h"
#include "platform/graphics.h"

AUILabel::AUILabel(std::shared_ptr<AFont> newFont) : font(std::move(newFont)) {
    scale = 1.0f;
    alignment = 0;
    style = 0;
    maxWidth = 0;
    red = green = blue = 255;
    laidOut = true;
    text.clear();
    // laidOut was just set, but Invalidate clears it, so the bounds are computed here from the
    // font and the empty text.
    Invalidate();
}

void AUILabel::Layout() {
    if (laidOut) {
        return;
    }
    const float width = font ? font->TextWidth(text) : 0;
    const float lineHeight = font ? static_cast<float>(font->GetHeight()) : 0;
    effectiveScale = scale;
    // Shrinks but never enlarges: text 200 wide with scale 1.5 and maxWidth 150 gets min(0.75,
    // 1.5) = 0.75, so half its drawn width is 75.
    if (maxWidth > 0 && width > 0) {
        effectiveScale = std::min(maxWidth / width, scale);
    }
    position->halfWidth = width * effectiveScale * 0.5f;
    position->halfHeight = lineHeight * effectiveScale * 0.5f;
    position->x = anchor.x;
    position->y = anchor.y;
    // Moves the bounds' centre half a width off the anchor, so the text extends to one side of it.
    if (alignment < 0) {
        position->x -= position->halfWidth;
    } else if (alignment > 0) {
        position->x += position->halfWidth;
    }
    laidOut = true;
}

void AUILabel::Invalidate() {
    laidOut = false;
    Layout();
}

void AUILabel::SetPosition(float x, float y) {
    anchor.x = x;
    anchor.y = y;
    position->x = x;
    position->y = y;
}

void AUILabel::SetAlignment(int code) {
    alignment = code;
    Invalidate();
}

void AUILabel::SetDropColor(int newRed, int newGreen, int newBlue) {
    dropRed = newRed;
    dropGreen = newGreen;
    dropBlue = newBlue;
}

void AUILabel::SetDropOffset(float x, float y) {
    dropOffsetX = x;
    dropOffsetY = y;
}

void AUILabel::SetStyle(int flags) {
    style = flags;
}

void AUILabel::SetColor(int newRed, int newGreen, int newBlue) {
    red = newRed;
    green = newGreen;
    blue = newBlue;
}

void AUILabel::SetText(const std::u16string& newText) {
    text = newText;
    Invalidate();
}

void AUILabel::SetScale(float newScale) {
    scale = newScale;
    Invalidate();
}

void AUILabel::Render(ACamera* camera) {
    // Without a camera the anchor is used as a screen point as it is, with no layout and no
    // visibility test.
    if (!camera) {
        screenPosition.Copy(anchor);
    } else {
        Layout();
        if (!camera->IsVisible(*position)) {
            return;
        }
        camera->WorldToScreen(anchor, screenPosition);
    }
    // The copies' colours stay inside the label.
    const platform::DrawingScope saved(platform::CurrentGraphics());
    // Both copies stay at least a pixel away from the text at any scale.
    if (style & 2) {
        DrawCopy(highlightRed, highlightGreen, highlightBlue,
                 screenPosition.x - std::max(highlightOffsetX * effectiveScale, 1.0f),
                 screenPosition.y - std::max(highlightOffsetY * effectiveScale, 1.0f));
    }
    if (style & 1) {
        // With a drop offset of 2 and an effective scale of 0.25, the scaled 0.5 is raised to 1.
        DrawCopy(dropRed, dropGreen, dropBlue,
                 screenPosition.x + std::max(dropOffsetX * effectiveScale, 1.0f),
                 screenPosition.y + std::max(dropOffsetY * effectiveScale, 1.0f));
    }
    DrawCopy(red, green, blue, screenPosition.x, screenPosition.y);
}

void AUILabel::DrawCopy(int copyRed, int copyGreen, int copyBlue, float x, float y) {
    platform::CurrentGraphics().SetColor(static_cast<float>(copyRed), static_cast<float>(copyGreen),
                                         static_cast<float>(copyBlue));
    if (font) {
        font->DrawText(text, x, y, alignment, effectiveScale, textRotation);
    }
}
