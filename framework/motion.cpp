/*
 * Blends values by the scene manager's frame phase and, for one frame, moves the scene's cameras
 * and drawables that report a drawn place there. Leave undoes only what Enter recorded, drawables
 * before cameras, each list in reverse order.
 */
#include "framework/motion.h"

#include "framework/acamera.h"
#include "framework/adrawable.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "framework/ascenemanager.h"

namespace motion {

int Tick() {
    const ASceneManager* manager = SceneManager();
    return manager ? manager->TickCount() : 0;
}

float Between(float from, float to) {
    // Equal ends return at once without noting motion, so a value that stays still does not keep
    // the loop drawing between ticks.
    if (from == to) {
        return to;
    }
    ASceneManager* manager = SceneManager();
    if (!manager) {
        return to;
    }
    manager->NoteMotion();
    // For example, a phase of 0.25 from 10 to 20 gives 12.5.
    return from + (to - from) * manager->FramePhase();
}

}  // namespace motion

void DrawnPlaces::Enter(AScene* scene) {
    // Cleared first, so a null scene leaves Leave nothing to undo.
    cameras_.clear();
    drawables_.clear();
    if (!scene) {
        return;
    }
    const int tick = motion::Tick();
    for (const auto& camera : scene->cameras) {
        if (camera->MoveToDrawnView(tick)) {
            cameras_.push_back(camera.get());
        }
    }
    for (const auto& layer : scene->layers) {
        for (const auto& drawable : layer->drawables) {
            // Only drawables that report a move are kept, so Leave puts back just those.
            if (drawable->MoveToDrawnPlace(tick)) {
                drawables_.push_back(drawable.get());
            }
        }
    }
}

void DrawnPlaces::Leave() {
    // Backwards, so that places shared by two drawables come back as they were.
    for (auto it = drawables_.rbegin(); it != drawables_.rend(); ++it) {
        (*it)->LeaveDrawnPlace();
    }
    for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it) {
        (*it)->LeaveDrawnView();
    }
    cameras_.clear();
    drawables_.clear();
}
