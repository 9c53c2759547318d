#include "platform/input.h"

namespace platform {

bool Input::KeyDown(int code) const {
    return Valid(code) && down_[code];
}

int Input::KeyHit(int code) const {
    return Valid(code) ? hits_[code] : 0;
}

void Input::Press(int code) {
    if (!Valid(code)) {
        return;
    }
    ++changes_;
    // Auto-repeat arrives as further presses of a held key; only a fresh press is a hit.
    if (!down_[code] || releaseAfterTick_[code]) {
        ++hits_[code];
    }
    down_[code] = true;
    releaseAfterTick_[code] = false;
}

void Input::Release(int code) {
    if (!Valid(code)) {
        return;
    }
    ++changes_;
    if (hits_[code] > 0) {
        releaseAfterTick_[code] = true;
    } else {
        down_[code] = false;
    }
}

void Input::MoveMouse(float x, float y) {
    ++changes_;
    mouseX_ = x;
    mouseY_ = y;
}

void Input::ClearHits() {
    for (int code = 0; code < kKeyCount; ++code) {
        if (hits_[code] != 0) {
            hits_[code] = 0;
            ++changes_;
        }
        if (releaseAfterTick_[code]) {
            releaseAfterTick_[code] = false;
            down_[code] = false;
        }
    }
}

void Input::Set(int code, bool down, bool hit) {
    if (!Valid(code)) {
        return;
    }
    ++changes_;
    down_[code] = down;
    hits_[code] = hit ? 1 : 0;
    releaseAfterTick_[code] = false;
}

void Input::ReleaseAll() {
    ++changes_;
    down_.fill(false);
    releaseAfterTick_.fill(false);
}

}  // namespace platform
