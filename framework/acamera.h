#pragma once

#include "framework/arectangle.h"
#include "framework/avector2d.h"

// A rectangular view of the world shown at a point of the screen and clipped
// to its own size. It may be bounded to a part of the world, and it converts
// points between world and screen. No zoom, rotation or parallax.
class ACamera {
  public:
    virtual ~ACamera() = default;

    // Screen positions come out in whole pixels.
    virtual void WorldToScreen(const AObject2d& source, AObject2d& target) const;
    virtual void ScreenToWorld(const AObject2d& source, AObject2d& target) const;
    virtual bool IsVisible(const ARectangle& rect) const;
    // Clips drawing to the viewport.
    virtual void Apply() const;
    virtual void ClearLimits();
    virtual void SetX(float x);
    virtual void SetY(float y);
    virtual void SetLimits(float left, float top, float right, float bottom);
    // Moves the view's centre part of the way toward a point; answers whether it moved.
    virtual bool MoveTowards(const AObject2d& target, float fraction, float maxStep, float minStep);
    virtual float ViewY() const { return view.y; }
    virtual float ViewX() const { return view.x; }
    virtual float ViewWidth() const { return 2 * view.halfWidth; }
    virtual float ViewHeight() const { return 2 * view.halfHeight; }
    // Relative to the view's top-left corner, ignoring where the viewport sits.
    virtual void WorldToView(const AObject2d& source, AObject2d& target) const;

    void Init(int width, int height);

    // For a frame after tick `tick`: when the view moved in that tick, its
    // centre goes where the frame's phase has it until LeaveDrawnView;
    // answers whether it did.
    bool MoveToDrawnView(int tick);
    void LeaveDrawnView();

    ARectangle view;
    AVector2d viewportOrigin;
    AVector2d limitMin;
    AVector2d limitMax;
    bool limited = false;

  private:
    // Before the view's first move in a tick: where the tick found it.
    void NoteMove();

    AVector2d tickStart_;
    int tickStartCount_ = -1;
    // The view's own centre while a frame draws it elsewhere.
    AVector2d held_;
};
