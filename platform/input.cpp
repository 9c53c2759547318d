/*
 * Keeps key, pad and mouse state between the backend's events and the loop's ClearHits after each
 * tick. A press adds a hit. Releasing a key hit during this tick only marks it for release at
 * ClearHits, so a tap still reads as down. Every change a tick can read bumps changes_, and
 * out-of-range codes are ignored.
 */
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
    // With no hit this tick, an earlier tick already saw the key held, so it lets go at once.
    if (hits_[code] > 0) {
        releaseAfterTick_[code] = true;
    } else {
        down_[code] = false;
    }
}

float Input::PadAxis(int axis) const {
    return axis >= 0 && axis < pad::kAxisCount ? axes_[axis] : 0;
}

float Input::PreviousPadAxis(int axis) const {
    return axis >= 0 && axis < pad::kAxisCount ? previousAxes_[axis] : 0;
}

void Input::SetPadAxis(int axis, float value) {
    // An unchanged value returns early, so changes_ moves only on a real change.
    if (axis < 0 || axis >= pad::kAxisCount || axes_[axis] == value) {
        return;
    }
    ++changes_;
    axes_[axis] = value;
}

void Input::SetPad(const pad::State& state) {
    for (int button = 0; button < pad::kButtonCount; ++button) {
        const int code = pad::kFirstButton + button;
        // An unplugged pad reads as every button released and every axis at zero.
        const bool held = state.connected && state.buttons[button];
        // A quick press that is over before the tick still counts.
        const bool down = down_[code] && !releaseAfterTick_[code];
        if (held && !down) {
            Press(code);
        } else if (!held && down) {
            Release(code);
        }
    }
    for (int axis = 0; axis < pad::kAxisCount; ++axis) {
        SetPadAxis(axis, state.connected ? state.axes[axis] : 0);
    }
}

void Input::MoveMouse(float x, float y) {
    ++changes_;
    mouseX_ = x;
    mouseY_ = y;
}

void Input::ClearHits() {
    // The current axes become the previous ones here, which makes PreviousPadAxis read the value
    // from the tick before.
    if (previousAxes_ != axes_) {
        previousAxes_ = axes_;
        ++changes_;
    }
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
    // Clearing any pending release keeps a release from a tap earlier in the tick from overriding
    // the recorded state at ClearHits.
    releaseAfterTick_[code] = false;
}

void Input::ReleaseAll() {
    ++changes_;
    down_.fill(false);
    releaseAfterTick_.fill(false);
    axes_.fill(0);
}

}  // namespace platform
