#include "platform/loop.h"

#include <algorithm>
#include <csignal>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/window.h"

namespace platform {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

// How long to sleep at most when nothing is scheduled (minimised, or no update
// rate), so that a stop request is still noticed promptly.
constexpr double kIdleWait = 0.1;

}  // namespace

void RequestStop() {
    stopRequested = 1;
}

bool StopRequested() {
    return stopRequested != 0;
}

Loop::Loop(const Device& device, Application& application)
    : device_(device), application_(application) {}

void Loop::Run() {
    Start();
    while (Running()) {
        Step();
    }
    application_.OnStop();
}

bool Loop::Running() const {
    return !device_.window->ShouldClose() && !StopRequested();
}

void Loop::Start() {
    application_.OnStart();
    nextTick_ = device_.clock->Seconds();
    nextFrame_ = nextTick_;
    Frame(1);
}

void Loop::Step() {
    if (const auto wait = Pass()) {
        device_.window->WaitEvents(*wait);
    }
}

std::optional<double> Loop::Pass() {
    Window& window = *device_.window;
    window.PollEvents();
    if (!Running()) {
        return std::nullopt;
    }
    const bool minimised = window.IsMinimised();
    // Minimising takes the focus too: that loss is the minimising's, dropped
    // below with the pass, and so is one while minimised, even on restoring.
    const bool focusLost = window.TakeFocusLoss() && !suspended_;
    if (minimised && !suspended_) {
        suspended_ = true;
        application_.OnHide();
        device_.audio->Suspend();
        device_.input->ReleaseAll();
    } else if (!minimised && suspended_) {
        suspended_ = false;
        device_.audio->Resume();
        device_.graphics->Invalidate();
        application_.OnShow();
        nextTick_ = device_.clock->Seconds();
    }
    if (suspended_) {
        return kIdleWait;
    }
    if (focusLost) {
        application_.OnFocusLost();
    }
    const int rate = application_.UpdateRate();
    if (rate == 0) {
        Frame(1);
        return kIdleWait;
    }
    const int speed = application_.Speed();
    const double period = 1.0 / (rate * speed);
    const Clock& clock = *device_.clock;
    if (clock.Seconds() >= nextTick_) {
        for (int ticks = 1;; ++ticks) {
            nextTick_ += period;
            Tick();
            if (nextTick_ > clock.Seconds() || !Running()) {
                break;
            }
            if (ticks == kMaxCatchUpTicks * speed) {
                nextTick_ = clock.Seconds();
                break;
            }
        }
        ticked_ = true;
        if (!Running()) {
            return std::nullopt;
        }
    }
    return Draw(period);
}

std::optional<double> Loop::Draw(double period) {
    const double now = device_.clock->Seconds();
    const double untilTick = std::min(nextTick_ - now, period);
    const int refreshRate = device_.window->RefreshRate();
    if (refreshRate <= 0) {
        if (!ticked_) {
            return untilTick;
        }
        ticked_ = false;
        Frame(1);
        return std::nullopt;
    }
    // Something new to show: the ticks' changes, or the motion between them.
    if (!ticked_ && !application_.FrameMoves()) {
        return untilTick;
    }
    if (now < nextFrame_) {
        return std::min(untilTick, nextFrame_ - now);
    }
    // Frames keep to the refresh rate's beat; one that comes late (a swap
    // that waited for the screen, a busy machine) starts the beat again.
    nextFrame_ = std::max(nextFrame_ + 1.0 / refreshRate, now);
    ticked_ = false;
    // The last tick ran at nextTick_ - period, or would have when the
    // schedule was restarted.
    Frame(static_cast<float>(std::clamp((now - (nextTick_ - period)) / period, 0.0, 1.0)));
    return std::nullopt;
}

void Loop::Tick() {
    ++ticks_;
    application_.SetTickCount(ticks_);
    device_.window->RefreshSize();
    application_.OnTick();
    device_.input->ClearHits();
}

void Loop::Frame(float phase) {
    application_.SetFramePhase(phase);
    Graphics& graphics = *device_.graphics;
    if (device_.window->TakeRedraw()) {
        graphics.Invalidate();
    }
    graphics.BeginFrame();
    application_.OnFrame();
    // An unchanged frame is not drawn again, and the window keeps its picture.
    if (graphics.EndFrame()) {
        device_.window->Present();
    }
}

}  // namespace platform
