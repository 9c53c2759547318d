/*
 * Update first applies running tweens, then runs the drag. Drag keeps a small state machine over
 * pressedOutside, dragging and the shared dragInProgress flag. Pick tests the mouse against the
 * drawable's rectangle through each of the scene's cameras, and Render converts the position to
 * the screen and draws the resource at its alpha. NoteTickStart, MoveToDrawnPlace and
 * LeaveDrawnPlace let a frame draw between a tick's start and end pose, and the last two must be
 * paired.
 */
#include "framework/adrawable.h"

#include "framework/acamera.h"
#include "framework/ascene.h"
#include "framework/geometry.h"
#include "framework/motion.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace {

// A running tween owns its field: whatever else moved it this frame is overridden.
void Drive(Tween* tween, float& field) {
    if (tween && tween->IsRunning()) {
        tween->Update();
        field = tween->Value();
    }
}

}  // namespace

ADrawable::ADrawable() {
    InitDrawable();
}

void ADrawable::InitDrawable() {
    active = true;
    tweenX = nullptr;
    // Fresh rectangles replace any old ones, so anything still sharing the old position no longer
    // follows this drawable.
    position = std::make_shared<ARectangle>();
    tweenY = nullptr;
    tweenRotation = nullptr;
    rotation = 0;
    tweenAlpha = nullptr;
    alpha = 1;
    draggable = false;
    pressedOutside = false;
    dragging = false;
    screenRect = std::make_shared<ARectangle>();
    lastMouseX = 0;
    lastMouseY = 0;
    snapToMouse = false;
    dragHorizontal = true;
    dragVertical = true;
    visible = true;
    resource = nullptr;
    name.clear();
}

void ADrawable::Update(int /*deltaMs*/, AScene* scene, ALayer* /*layer*/) {
    // Tweens are applied before the drag, so a drag's movement in the same update is added on top
    // of the tweened value.
    Drive(tweenX.get(), position->x);
    Drive(tweenY.get(), position->y);
    Drive(tweenRotation.get(), rotation);
    Drive(tweenAlpha.get(), alpha);
    if (draggable) {
        Drag(scene);
    }
}

void ADrawable::Drag(AScene* scene) {
    const platform::Input& input = platform::CurrentInput();
    const bool buttonDown = input.KeyDown(platform::key::kMouseLeft);
    const float mouseX = input.MouseX();
    const float mouseY = input.MouseY();
    if (!buttonDown) {
        // Releasing the button clears a missed press, so the next press may pick again.
        pressedOutside = false;
    }
    if (dragging) {
        if (!buttonDown) {
            dragging = false;
            dragInProgress = false;
            return;
        }
        if (dragHorizontal) {
            // The drawable moves by the mouse's change since the last update; the last position is
            // stored truncated. Example: a stored 10 and a mouse at 11.2 move it by 1.2.
            position->x += mouseX - static_cast<float>(lastMouseX);
        }
        if (dragVertical) {
            position->y += mouseY - static_cast<float>(lastMouseY);
        }
        lastMouseX = static_cast<int>(mouseX);
        lastMouseY = static_cast<int>(mouseY);
        return;
    }
    if (!buttonDown || pressedOutside) {
        return;
    }
    // While another drawable is being dragged, nothing is picked, so this press is marked as
    // missed.
    if (!dragInProgress) {
        Pick(scene, mouseX, mouseY);
    }
    // A press that picked nothing holds until release, so sweeping the held
    // button over a drawable never picks it up.
    if (!dragging) {
        pressedOutside = true;
    }
}

void ADrawable::Pick(AScene* scene, float mouseX, float mouseY) {
    // With no cameras, the mouse is compared with the world rectangle itself.
    if (!scene || scene->cameras.empty()) {
        if (PointInRectangle(mouseX, mouseY, *position)) {
            StartDrag(nullptr, mouseX, mouseY);
        }
        return;
    }
    for (const auto& camera : scene->cameras) {
        // The screen centre comes from the camera and the size from position; the first camera
        // whose rectangle holds the mouse wins.
        camera->WorldToScreen(*position, *screenRect);
        screenRect->halfWidth = position->halfWidth;
        screenRect->halfHeight = position->halfHeight;
        if (PointInRectangle(mouseX, mouseY, *screenRect)) {
            StartDrag(camera.get(), mouseX, mouseY);
            return;
        }
    }
}

void ADrawable::StartDrag(const ACamera* camera, float mouseX, float mouseY) {
    dragging = true;
    dragInProgress = true;
    // A drag the device's end cut short is over.
    platform::WhenDeviceEnds(&dragInProgress, [] { dragInProgress = false; });
    lastMouseX = static_cast<int>(mouseX);
    lastMouseY = static_cast<int>(mouseY);
    if (!snapToMouse) {
        return;
    }
    if (!camera) {
        position->x = mouseX;
        position->y = mouseY;
        return;
    }
    screenRect->x = mouseX;
    screenRect->y = mouseY;
    // Snapping through a camera converts the mouse point to world coordinates, using screenRect as
    // scratch space.
    camera->ScreenToWorld(*screenRect, *screenRect);
    position->x = screenRect->x;
    position->y = screenRect->y;
}

bool ADrawable::MoveToDrawnPlace(int tick) {
    // Call LeaveDrawnPlace only after an answer of true: on false, held_ may still hold a pose
    // from an earlier frame.
    if (tickStartCount_ != tick) {
        return false;
    }
    held_ = CurrentPose();
    if (held_ == tickStart_) {
        return false;
    }
    // An opacity outside 0..1 leaves the alpha alone: not a value to blend.
    const bool fades =
        tickStart_.alpha >= 0 && tickStart_.alpha <= 1 && held_.alpha >= 0 && held_.alpha <= 1;
    SetPose({motion::Between(tickStart_.x, held_.x), motion::Between(tickStart_.y, held_.y),
             motion::Between(tickStart_.rotation, held_.rotation),
             fades ? motion::Between(tickStart_.alpha, held_.alpha) : held_.alpha});
    return true;
}

void ADrawable::LeaveDrawnPlace() {
    SetPose(held_);
}

void ADrawable::SetPose(const Pose& place) {
    position->x = place.x;
    position->y = place.y;
    rotation = place.rotation;
    alpha = place.alpha;
}

void ADrawable::Render(ACamera* camera) {
    // With no camera, the world position is drawn as the screen position and nothing is culled.
    if (!camera) {
        screenRect->x = position->x;
        screenRect->y = position->y;
    } else {
        if (!camera->IsVisible(*position)) {
            return;
        }
        camera->WorldToScreen(*position, *screenRect);
    }
    // The screen rectangle is updated before the resource check, so GetScreenRect is current even
    // with nothing to draw.
    if (!resource) {
        return;
    }
    // The negated range test is also true for a NaN alpha.
    if (!(alpha >= 0 && alpha <= 1)) {
        // An opacity outside 0..1 means "leave the current alpha alone".
        resource->Draw(screenRect->x, screenRect->y, rotation);
        return;
    }
    platform::Graphics& graphics = platform::CurrentGraphics();
    const platform::DrawingScope saved(graphics);
    graphics.SetAlpha(alpha);
    resource->Draw(screenRect->x, screenRect->y, rotation);
}
