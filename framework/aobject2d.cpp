/*
 * Copies another object's place; this base version takes only x and y.
 */
#include "framework/aobject2d.h"

void AObject2d::Copy(const AObject2d& other) {
    x = other.x;
    y = other.y;
}
