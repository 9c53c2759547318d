#pragma once

#include <memory>
#include <string>

#include "framework/adrawable.h"
#include "framework/afont.h"
#include "framework/avector2d.h"

// One line of text anchored at a point: left-aligned (positive code),
// centred (0) or right-aligned (negative), with a colour, a scale, optional
// drop and highlight copies, and an optional width to which it shrinks. Its
// `position` holds the bounds of the text as drawn.
class AUILabel : public ADrawable {
  public:
    explicit AUILabel(std::shared_ptr<AFont> font);

    // Recomputes the bounds when they are stale.
    virtual void Layout();
    virtual void Invalidate();
    // Moves the bounds' centre onto the anchor; alignment applies at the next layout.
    virtual void SetPosition(float x, float y);
    virtual void SetAlignment(int code);
    virtual void SetDropColor(int red, int green, int blue);
    virtual void SetDropOffset(float x, float y);
    // Bit 1: drop copy below right; bit 2: highlight copy above left.
    virtual void SetStyle(int flags);
    virtual void SetColor(int red, int green, int blue);
    virtual void SetText(const std::u16string& text);
    virtual void SetScale(float scale);
    virtual const std::u16string& GetText() const { return text; }
    virtual const AVector2d& GetAnchor() const { return anchor; }

    // Draws in its own colour and leaves the drawing colour white.
    void Render(ACamera* camera) override;

    std::shared_ptr<AFont> font;
    AVector2d screenPosition;
    AVector2d anchor;
    float scale = 0;
    int alignment = 0;
    int style = 0;
    float maxWidth = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    bool laidOut = false;
    std::u16string text;
    float effectiveScale = 0;
    int dropRed = 0;
    int dropGreen = 0;
    int dropBlue = 0;
    float dropOffsetX = 0;
    float dropOffsetY = 0;
    int highlightRed = 0;
    int highlightGreen = 0;
    int highlightBlue = 0;
    float highlightOffsetX = 0;
    float highlightOffsetY = 0;
    float textRotation = 0;

  private:
    void DrawCopy(int copyRed, int copyGreen, int copyBlue, float x, float y);
};
