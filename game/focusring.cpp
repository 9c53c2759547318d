#include "game/focusring.h"

#include <algorithm>
#include <tuple>

#include "platform/device.h"
#include "platform/graphics.h"

namespace {

// Beyond the button, so that the frame never hides its picture.
constexpr float kGap = 3;
constexpr float kThickness = 3;

}  // namespace

FocusRing::FocusRing() {
    InitDrawable();
    active = true;
    visible = false;
}

void FocusRing::Around(const ADrawable* drawable) {
    target_ = drawable;
    visible = drawable != nullptr;
}

void FocusRing::Render(ACamera*) {
    if (!target_) {
        return;
    }
    const ARectangle& box = *target_->position;
    auto& graphics = platform::CurrentGraphics();
    // Kept on the screen, for the buttons that touch its edges.
    const float margin = kGap + kThickness + 1;
    const float left = std::max(box.Left() - margin, 1.0f) - 1;
    const float top = std::max(box.Top() - margin, 1.0f) - 1;
    const float width =
        std::min(box.Right() + margin, static_cast<float>(graphics.Width()) - 1) + 1 - left;
    const float height =
        std::min(box.Bottom() + margin, static_cast<float>(graphics.Height()) - 1) + 1 - top;
    const platform::DrawingScope saved(graphics);
    // Dark under bright: seen on the light and the dark parts of the background.
    for (const auto& [shrink, red, green, blue] :
         {std::tuple{0.0f, 0.0f, 0.0f, 0.0f}, std::tuple{1.0f, 255.0f, 214.0f, 64.0f}}) {
        graphics.SetColor(red, green, blue);
        const float x = left + shrink;
        const float y = top + shrink;
        const float w = width - 2 * shrink;
        const float h = height - 2 * shrink;
        const float t = kThickness + 1 - shrink;
        graphics.DrawRect(x, y, w, t);
        graphics.DrawRect(x, y + h - t, w, t);
        graphics.DrawRect(x, y + t, t, h - 2 * t);
        graphics.DrawRect(x + w - t, y + t, t, h - 2 * t);
    }
}
