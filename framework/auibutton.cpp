/*
 * Runs a clickable button whose picture and size follow its normal, hovered and pressed states.
 * Each Update clears hovering, reads the pointer from the set source or the mouse, maps it through
 * each scene camera unless the layer ignores cameras, and passes it to HandlePointer.
 * HandlePointer updates the state, reports a click to the listener and picks the state's image.
 */
#include "framework/auibutton.h"

#include <utility>

#include "framework/acamera.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "framework/geometry.h"
#include "platform/device.h"
#include "platform/input.h"

void AUIButton::Setup(AUIEventManager* newListener, int newId) {
    worldPointer = AVector2d();
    screenPointer = AVector2d();
    pressed = false;
    hovered = false;
    id = newId;
    listener = newListener;
    // Clearing the source means the mouse is read until another source is set.
    pointerSource = nullptr;
}

void AUIButton::SetStateImage(int state, std::shared_ptr<ADrawableResource> image) {
    switch (state) {
        case kNormal:
            normalImage = std::move(image);
            // The normal image becomes the drawn picture, and sets the size, only when nothing is
            // drawn yet.
            if (!resource && normalImage) {
                resource = normalImage;
                SizeFrom(*resource);
            }
            break;
        case kPressed: pressedImage = std::move(image); break;
        case kHovered: hoverImage = std::move(image); break;
        default: break;
    }
}

int AUIButton::GetState() const {
    // Pressed wins over hovered.
    if (pressed) {
        return kPressed;
    }
    return hovered ? kHovered : kNormal;
}

std::shared_ptr<ADrawableResource> AUIButton::GetStateImage(int state) const {
    switch (state) {
        case kNormal: return normalImage;
        case kPressed: return pressedImage;
        case kHovered: return hoverImage;
        default: return nullptr;
    }
}

void AUIButton::HandlePointer(int x, int y) {
    const platform::Input& input = platform::CurrentInput();
    const bool buttonDown = input.KeyDown(platform::key::kMouseLeft);
    if (PointInRectangle(static_cast<float>(x), static_cast<float>(y), *position)) {
        hovered = true;
        // Only a press that starts here counts: holding the button and
        // sweeping onto it does not.
        if (buttonDown && input.KeyHit(platform::key::kMouseLeft) > 0) {
            pressed = true;
        }
        // A click is a release over the button after a press that began on it; a release elsewhere
        // only ends the press, with no click.
        if (!buttonDown && pressed) {
            pressed = false;
            if (listener) {
                listener->OnButtonEvent(id, kClicked);
            }
        }
    } else if (pressed && !buttonDown) {
        pressed = false;
    }
    // The drawn image follows the state, while the size changes only when that state has an image.
    resource = GetStateImage(GetState());
    if (resource) {
        SizeFrom(*resource);
    }
}

void AUIButton::Update(int deltaMs, AScene* scene, ALayer* layer) {
    ADrawable::Update(deltaMs, scene, layer);
    // Hovering is rebuilt each frame, so it stays true only while some camera puts the pointer
    // over the button.
    hovered = false;
    if (scene && !scene->cameras.empty() && (!layer || !layer->ignoreCamera)) {
        // With several cameras the pointer is tested once per camera, and any of these passes may
        // press or click.
        for (const auto& camera : scene->cameras) {
            ReadPointer();
            camera->ScreenToWorld(screenPointer, worldPointer);
            HandlePointer(static_cast<int>(worldPointer.x), static_cast<int>(worldPointer.y));
        }
        return;
    }
    ReadPointer();
    HandlePointer(static_cast<int>(screenPointer.x), static_cast<int>(screenPointer.y));
}

void AUIButton::ReadPointer() {
    if (pointerSource) {
        screenPointer.x = static_cast<float>(pointerSource->PointerX());
        screenPointer.y = static_cast<float>(pointerSource->PointerY());
        return;
    }
    const platform::Input& input = platform::CurrentInput();
    screenPointer.x = input.MouseX();
    screenPointer.y = input.MouseY();
}

void AUIButton::SizeFrom(const ADrawableResource& image) {
    // The size is halved as an integer first: a 33-pixel image gives a half width of 16, so a
    // 32-pixel box.
    position->halfWidth = static_cast<float>(image.Width() / 2);
    position->halfHeight = static_cast<float>(image.Height() / 2);
}
