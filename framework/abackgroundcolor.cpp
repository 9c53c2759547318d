/*
 * Fills a rectangle of the world with one flat colour: the constructor takes the area by its
 * top-left corner, and Render draws it through the camera when it is visible.
 */
#include "framework/abackgroundcolor.h"

#include "framework/acamera.h"
#include "framework/arectangle.h"
#include "platform/device.h"
#include "platform/graphics.h"

ABackgroundColor::ABackgroundColor(float left, float top, float width, float height, int newRed,
                                   int newGreen, int newBlue)
    : red(newRed), green(newGreen), blue(newBlue) {
    position->InitFromCorner(left, top, width, height);
    alpha = 1;
}

void ABackgroundColor::Render(ACamera* camera) {
    if (!visible || (camera && !camera->IsVisible(*position))) {
        return;
    }
    // Drawing starts from the top-left corner, recovered from the centre and the half sizes.
    AObject2d corner;
    corner.x = position->x - position->halfWidth;
    corner.y = position->y - position->halfHeight;
    // With no camera, world coordinates are drawn as screen coordinates.
    if (camera) {
        camera->WorldToScreen(corner, corner);
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    graphics.SetColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue));
    graphics.SetAlpha(alpha);
    graphics.DrawRect(corner.x, corner.y, position->halfWidth * 2, position->halfHeight * 2);
}
