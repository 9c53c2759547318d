/*
 * Draws the wrapped picture in one of two looks. Pressed is tinted grey and drawn 3 pixels lower.
 * Hovered is drawn once, then again additively at 35% alpha.
 */
#include "game/buttonlook.h"

#include "platform/device.h"
#include "platform/graphics.h"

void ButtonLook::Draw(float x, float y, float rotation) {
    auto& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    if (kind_ == Kind::kPressed) {
        graphics.SetColor(170, 170, 170);
        picture_->Draw(x, y + 3, rotation);
        return;
    }
    picture_->Draw(x, y, rotation);
    // The same picture added over itself lights it.
    graphics.SetBlend(platform::Graphics::kBlendAdditive);
    graphics.SetAlpha(0.35f);
    picture_->Draw(x, y, rotation);
}
