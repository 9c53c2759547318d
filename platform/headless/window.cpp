/*
 * Simulates a window on the manual clock. Waiting jumps the clock forward to the earlier of the
 * timeout and the first scheduled event, then runs every event now due, in time order. Presenting
 * counts the frame and may advance the clock by the frame time.
 */
#include "platform/headless/window.h"

#include <algorithm>

#include "platform/headless/clock.h"

namespace platform::headless {

void Window::PollEvents() {
    while (!events_.empty() && events_.begin()->first <= clock_.Seconds()) {
        // The event is moved out and erased before it runs, so an event that schedules another
        // cannot upset the loop.
        auto event = std::move(events_.begin()->second);
        events_.erase(events_.begin());
        event();
    }
}

void Window::WaitEvents(double timeoutSeconds) {
    double wait = std::max(timeoutSeconds, 0.0);
    // Like a real window, an event ends the wait early.
    if (!events_.empty()) {
        wait = std::clamp(events_.begin()->first - clock_.Seconds(), 0.0, wait);
    }
    clock_.SetSeconds(clock_.Seconds() + wait);
    waited_ += wait;
    PollEvents();
}

bool Window::RefreshSize() {
    if (hasArea_) {
        ++sizeReads_;
    }
    return hasArea_;
}

void Window::Present() {
    ++presents_;
    if (frameTime_) {
        clock_.SetSeconds(clock_.Seconds() + frameTime_());
    }
}

void Window::Schedule(double atSeconds, std::function<void()> event) {
    events_.emplace(atSeconds, std::move(event));
}

}  // namespace platform::headless
