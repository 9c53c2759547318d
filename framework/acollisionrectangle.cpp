/*
 * Resets a collision box to a new offset, size and owner, clearing both flags so its layer
 * resolves it afresh.
 */
#include "framework/acollisionrectangle.h"

#include <utility>

void ACollisionRectangle::Init(float px, float py, float halfW, float halfH,
                               std::weak_ptr<AObject2d> newOwner) {
    x = px;
    y = py;
    halfWidth = halfW;
    halfHeight = halfH;
    owner = std::move(newOwner);
    colliding = false;
    settled = {};
}
