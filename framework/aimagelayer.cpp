/*
 * Draws a picture from the shared image cache unscaled and unrotated, its top-left corner at whole
 * world pixels, moved to the screen through the camera when there is one. The constructor gives
 * the position the picture's box, so the camera can skip the layer when the box is out of view.
 */
#include "framework/aimagelayer.h"

#include "framework/acamera.h"
#include "framework/aimagelibrary.h"
#include "platform/device.h"
#include "platform/graphics.h"

AImageLayer::AImageLayer(const std::u16string& path, int newLeft, int newTop)
    : image(GetImage(path, 1, 0)), left(newLeft), top(newTop) {
    const float width = image ? static_cast<float>(image->Width()) : 0;
    const float height = image ? static_cast<float>(image->Height()) : 0;
    position->InitFromCorner(static_cast<float>(left), static_cast<float>(top), width, height);
}

void AImageLayer::Render(ACamera* camera) {
    // A null camera draws in world pixels with no culling.
    if (!visible || !image || (camera && !camera->IsVisible(*position))) {
        return;
    }
    // The corner goes into a separate object, so `left` and `top` stay in world pixels.
    AObject2d corner;
    corner.x = static_cast<float>(left);
    corner.y = static_cast<float>(top);
    if (camera) {
        camera->WorldToScreen(corner, corner);
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    // A layer's opacity, as for every drawable: outside 0..1 leaves the alpha alone.
    if (alpha >= 0 && alpha <= 1) {
        graphics.SetAlpha(alpha);
    }
    graphics.SetColor(tintRed, tintGreen, tintBlue);
    graphics.DrawImage(*image, corner.x, corner.y, {0, 0}, 0, 1, 1);
}
