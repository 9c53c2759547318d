/*
 * Keeps a view rectangle whose centre is the camera's position. SetX and SetY move that centre,
 * clamped to the limits when they are set and otherwise floored to whole pixels, and NoteMove
 * records where the tick found the view. MoveToDrawnView and LeaveDrawnView put the centre between
 * the tick's start and end for one frame, and the two must be called as a pair. The conversions
 * treat viewportOrigin as the screen point of the view's top-left corner.
 */
#include "framework/acamera.h"

#include <cmath>

#include "framework/geometry.h"
#include "framework/motion.h"
#include "platform/device.h"
#include "platform/graphics.h"

namespace {

// One axis of SetX and SetY. A clamped centre stays unrounded; a view wider
// than the limits ends up against the smaller limit.
float LimitCentre(float wanted, float half, bool limited, float low, float high) {
    // Example: with half 100, low 0 and high 500, a wanted centre of 50 gives 100 and a wanted
    // centre of 450 gives 400. When both limits are crossed, the first test wins.
    if (limited && low > wanted - half) {
        return low + half;
    }
    if (limited && high < wanted + half) {
        return high - half;
    }
    return std::floor(wanted);
}

}  // namespace

void ACamera::WorldToScreen(const AObject2d& source, AObject2d& target) const {
    // The centre is floored here too, so screen positions agree with whole-pixel drawing. Example:
    // with centre 150.7, halfWidth 100 and origin 0, a world x of 160 maps to 110.
    const float x = std::floor(source.x - (std::floor(view.x) - view.halfWidth) + viewportOrigin.x);
    const float y =
        std::floor(source.y - (std::floor(view.y) - view.halfHeight) + viewportOrigin.y);
    target.x = x;
    target.y = y;
}

void ACamera::ScreenToWorld(const AObject2d& source, AObject2d& target) const {
    // This is the inverse without rounding, so a round trip through WorldToScreen can differ by a
    // fraction of a pixel.
    const float x = (view.x - view.halfWidth) + (source.x - viewportOrigin.x);
    const float y = (view.y - view.halfHeight) + (source.y - viewportOrigin.y);
    target.x = x;
    target.y = y;
}

bool ACamera::IsVisible(const ARectangle& rect) const {
    return RectanglesOverlap(rect, view);
}

void ACamera::Apply() const {
    platform::CurrentGraphics().SetScissor(viewportOrigin.x, viewportOrigin.y, 2 * view.halfWidth,
                                           2 * view.halfHeight);
}

void ACamera::ClearLimits() {
    limited = false;
}

void ACamera::NoteMove() {
    const int tick = motion::Tick();
    // Only the first move in a tick records the start; later moves in the same tick keep it.
    if (tickStartCount_ != tick) {
        tickStart_ = AVector2d(view.x, view.y);
        tickStartCount_ = tick;
    }
}

bool ACamera::MoveToDrawnView(int tick) {
    // A tick other than the recorded one means the view did not move in that tick.
    if (tickStartCount_ != tick || (tickStart_.x == view.x && tickStart_.y == view.y)) {
        return false;
    }
    held_ = AVector2d(view.x, view.y);
    view.x = motion::Between(tickStart_.x, held_.x);
    view.y = motion::Between(tickStart_.y, held_.y);
    return true;
}

void ACamera::LeaveDrawnView() {
    view.x = held_.x;
    view.y = held_.y;
}

void ACamera::SetX(float x) {
    NoteMove();
    view.x = LimitCentre(x, view.halfWidth, limited, limitMin.x, limitMax.x);
}

void ACamera::SetY(float y) {
    NoteMove();
    view.y = LimitCentre(y, view.halfHeight, limited, limitMin.y, limitMax.y);
}

void ACamera::SetLimits(float left, float top, float right, float bottom) {
    limitMin.x = left;
    limitMin.y = top;
    limitMax.x = right;
    limitMax.y = bottom;
    limited = true;
}

bool ACamera::MoveTowards(const AObject2d& target, float fraction, float maxStep, float minStep) {
    const float dx = target.x - view.x;
    const float dy = target.y - view.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // Example: fraction 0.1 and distance 50 give a step of 5. With maxStep 3 the step becomes 3,
    // and with minStep 4 it becomes 4. At a distance of 2, the step becomes 2 and the view lands
    // on the target.
    float step = fraction * dist;
    if (step > maxStep) {
        step = maxStep;
    }
    // Close by, land exactly; further away, never crawl slower than minStep.
    if (std::fabs(step) < minStep) {
        step = dist < minStep ? dist : minStep;
    }
    // This test comes after the step is computed but before the division by dist.
    if (dist == 0) {
        return false;
    }
    const float oldX = view.x;
    const float oldY = view.y;
    SetX(view.x + dx * step / dist);
    SetY(view.y + dy * step / dist);
    // Clamping or flooring can leave the view where it was, so movement is judged by the result.
    return view.x != oldX || view.y != oldY;
}

void ACamera::WorldToView(const AObject2d& source, AObject2d& target) const {
    const float x = source.x - (view.x - view.halfWidth);
    const float y = source.y - (view.y - view.halfHeight);
    target.x = x;
    target.y = y;
}

void ACamera::Init(int width, int height) {
    // Integer halves: a width of 641 gives a centre and half width of 320, so the view is 640
    // wide.
    view.x = static_cast<float>(width / 2);
    view.y = static_cast<float>(height / 2);
    view.halfWidth = static_cast<float>(width / 2);
    view.halfHeight = static_cast<float>(height / 2);
    viewportOrigin = AVector2d();
    limitMin = AVector2d();
    limitMax = AVector2d();
    limited = false;
    // Any recorded tick start is forgotten, so MoveToDrawnView answers false until a move notes a
    // new tick.
    tickStartCount_ = -1;
}
