/*
 * Cubic easing curves, a shared family of them, and a Tween that moves a value along one curve
 * against the platform millisecond clock. StartTween or Start resets the run. Each Update then
 * reads the clock, derives elapsed time from startTime and either ends, loops or reverses the run,
 * or has UpdateValue evaluate the curve. Drawn blends the value from before the last update with
 * the current one.
 */
#include "framework/tween.h"

#include <utility>

#include "framework/motion.h"
#include "platform/device.h"

float TweenEquationCallCubicEaseIn::Compute(float t, float b, float c, float d) const {
    // With t=250, d=1000, b=0 and c=100, p is 0.25 and the result is 1.5625.
    const float p = t / d;
    return c * (p * p * p) + b;
}

float TweenEquationCallCubicEaseOut::Compute(float t, float b, float c, float d) const {
    const float p = t / d - 1;
    return c * (p * p * p + 1) + b;
}

float TweenEquationCallCubicEaseInOut::Compute(float t, float b, float c, float d) const {
    // p runs from 0 to 2 over the duration: the first half eases in to b+c/2, and the second
    // shifts p into [-1,0] to ease out; t=750, d=1000, c=100 gives p=-0.5 and 93.75.
    float p = t / (d * 0.5f);
    if (p < 1) {
        return c * 0.5f * (p * p * p) + b;
    }
    p = p - 2;
    return c * 0.5f * (p * p * p + 2) + b;
}

TweenEquationCubic::TweenEquationCubic() {
    easeIn = std::make_shared<TweenEquationCallCubicEaseIn>();
    easeOut = std::make_shared<TweenEquationCallCubicEaseOut>();
    easeInOut = std::make_shared<TweenEquationCallCubicEaseInOut>();
}

const TweenEquationCubic& TweenEquationCubic::Shared() {
    static const TweenEquationCubic shared;
    return shared;
}

void Tween::SetValues(float beginValue, float finishValue) {
    begin = beginValue;
    change = finishValue - beginValue;
}

void Tween::Stop() {
    running = false;
}

void Tween::SetDuration(int ms) {
    duration = ms;
}

void Tween::UpdateValue() {
    if (!equation) {
        return;
    }
    // A run of no length is already at its end; the curve would divide by zero.
    if (duration <= 0) {
        value = begin + change;
        return;
    }
    value =
        equation->Compute(static_cast<float>(time), begin, change, static_cast<float>(duration));
}

void Tween::Rewind() {
    time = 0;
    startTime = platform::Millisecs();
    UpdateValue();
}

void Tween::Start() {
    Rewind();
    running = true;
    count = 0;
}

// The new leg starts from the current value, so a running tween redirects without a jump; if it is
// stopped and ms is not positive, it restarts with its old duration.
void Tween::ContinueTo(float finishValue, int ms) {
    SetValues(value, finishValue);
    if (!running) {
        if (ms > 0) {
            SetDuration(ms);
        }
        Start();
        return;
    }
    if (ms <= 0) {
        Stop();
        return;
    }
    duration = ms;
    startTime = platform::Millisecs();
    time = 0;
}

float Tween::Drawn() const {
    return tickStartCount_ == motion::Tick() ? motion::Between(tickStartValue_, value) : value;
}

void Tween::Update() {
    if (!running) {
        return;
    }
    // The value is saved before it changes so that Drawn can blend from it within the same tick.
    tickStartValue_ = value;
    tickStartCount_ = motion::Tick();
    const int now = platform::Millisecs();
    const int t = now - startTime;
    if (t > duration) {
        if (!loop && !yoyo) {
            time = duration;
            value = begin + change;
            Stop();
            return;
        }
        ++count;
        // Yoyo reverses by making the finish the new begin with a negative change; without loop,
        // count is 1 at the first end and the run stops when it reaches 2.
        if (yoyo) {
            time = duration;
            value = begin + change;
            if (!loop && count > 1) {
                Stop();
            } else {
                ContinueTo(begin, duration);
            }
        } else {
            // A loop restarts from now, but value stays at this update's last computed value until
            // the next Update.
            time = 0;
            startTime = now;
        }
        return;
    }
    if (t < 0) {
        // The clock went backwards: start the run again from now.
        time = 0;
        startTime = now;
    } else {
        time = t;
    }
    UpdateValue();
}

void Tween::SetEquation(std::shared_ptr<const TweenEquationCall> call) {
    equation = std::move(call);
}

void Tween::StartTween(float beginValue, float finishValue, int ms,
                       std::shared_ptr<const TweenEquationCall> call) {
    SetValues(beginValue, finishValue);
    SetDuration(ms);
    if (call) {
        SetEquation(std::move(call));
    }
    Start();
}
