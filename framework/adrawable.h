#pragma once

#include <memory>
#include <string>

#include "framework/adrawableresource.h"
#include "framework/arectangle.h"
#include "framework/tween.h"

class ACamera;
class ALayer;
class AScene;

// The base of everything a scene shows: a place and size in the world, a
// rotation and opacity, tweens that drive them, an optional mouse drag, and
// a resource that does the drawing.
class ADrawable {
  public:
    ADrawable();
    virtual ~ADrawable() = default;
    ADrawable(const ADrawable&) = delete;
    ADrawable& operator=(const ADrawable&) = delete;

    // `scene` may be null; the base ignores `deltaMs` and `layer`.
    virtual void Update(int deltaMs, AScene* scene, ALayer* layer);
    // `camera` is null for a layer drawn over the whole screen.
    virtual void Render(ACamera* camera);
    virtual std::shared_ptr<ARectangle> GetScreenRect() const { return screenRect; }

    // The base initialiser, run by every constructor: fresh rectangles and
    // the starting values of every field.
    void InitDrawable();

    // Before the layer updates it in tick `tick`: where the tick finds it.
    void NoteTickStart(int tick) {
        tickStart_ = {position->x, position->y, rotation, alpha};
        tickStartCount_ = tick;
    }
    // For a frame after tick `tick`: when it moved in that tick, it goes
    // where the frame's phase has it until LeaveDrawnPlace; answers whether
    // it did.
    bool MoveToDrawnPlace(int tick);
    void LeaveDrawnPlace();

    // True while any drawable is being dragged, so only one drags at a time.
    inline static bool dragInProgress = false;

    bool active = false;
    std::shared_ptr<Tween> tweenX;
    // Shared because collision boxes and followers refer to it live.
    std::shared_ptr<ARectangle> position;
    std::shared_ptr<Tween> tweenY;
    std::shared_ptr<Tween> tweenRotation;
    float rotation = 0;
    std::shared_ptr<Tween> tweenAlpha;
    float alpha = 0;
    // What the colours of its pictures are multiplied with (0..255 a
    // channel), as a Tiled layer's tint colour; drawables of map layers
    // draw with it, white by default.
    float tintRed = 255;
    float tintGreen = 255;
    float tintBlue = 255;
    bool draggable = false;
    bool pressedOutside = false;
    bool dragging = false;
    std::shared_ptr<ARectangle> screenRect;
    int lastMouseX = 0;
    int lastMouseY = 0;
    bool snapToMouse = false;
    bool dragHorizontal = false;
    bool dragVertical = false;
    bool visible = false;
    std::shared_ptr<ADrawableResource> resource;
    std::u16string name;

  private:
    struct Pose {
        float x, y, rotation, alpha;
        bool operator==(const Pose&) const = default;
    };

    void Drag(AScene* scene);
    void Pick(AScene* scene, float mouseX, float mouseY);
    void StartDrag(const ACamera* camera, float mouseX, float mouseY);
    Pose CurrentPose() const { return {position->x, position->y, rotation, alpha}; }
    void SetPose(const Pose& place);

    Pose tickStart_{};
    int tickStartCount_ = -1;
    // The game's own place while a frame draws it elsewhere.
    Pose held_{};
};
