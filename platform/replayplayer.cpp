/*
 * Plays a recorded replay back into the game one tick at a time and compares what the game reports
 * and how it ends against the recording. One event list is read by two cursors: nextInput_ applies
 * input events in Tick, and nextCheck_ walks only the check events for Check, MissedChecks and
 * Finish. Tick must come before the Check calls of its tick, and Finish comes last. Only the first
 * divergence is kept.
 */
#include "platform/replayplayer.h"

#include <utility>

namespace platform {

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

bool ReplayPlayer::Tick(Input& input) {
    // The tick being played is the count before this call, so the first Tick plays tick 0.
    const int tick = ticks_++;
    // A check recorded at an earlier tick that is still pending was never reported; at tick 5, a
    // check left at tick 3 becomes a divergence.
    MissedChecks(tick);
    // Hits last one tick only; down_ carries held keys over.
    hit_.fill(false);
    bool focusLost = false;
    const auto& events = replay_.events;
    for (; nextInput_ < events.size() && events[nextInput_].tick <= tick; ++nextInput_) {
        const ReplayEvent& event = events[nextInput_];
        switch (event.kind) {
            case ReplayEvent::Kind::kPress:
                down_[event.code] = true;
                hit_[event.code] = true;
                break;
            case ReplayEvent::Kind::kRelease: down_[event.code] = false; break;
            case ReplayEvent::Kind::kMouse:
                mouseX_ = event.x;
                mouseY_ = event.y;
                break;
            case ReplayEvent::Kind::kAxis: axes_[event.code] = event.x; break;
            case ReplayEvent::Kind::kFocusLost: focusLost = true; break;
            case ReplayEvent::Kind::kCheck: break;  // the game's own, in Check
        }
    }
    for (int code = 0; code < Input::kKeyCount; ++code) {
        input.Set(code, down_[code], hit_[code]);
    }
    for (int axis = 0; axis < pad::kAxisCount; ++axis) {
        input.SetPadAxis(axis, axes_[axis]);
    }
    input.MoveMouse(mouseX_, mouseY_);
    return focusLost;
}

void ReplayPlayer::Check(std::string_view text) {
    // The tick that the last Tick played; -1 before any Tick.
    const int tick = ticks_ - 1;
    const auto& events = replay_.events;
    SkipToCheck();
    if (nextCheck_ < events.size() && events[nextCheck_].tick == tick) {
        if (events[nextCheck_].text != text) {
            Diverge(tick, "the game reported '" + std::string(text) +
                              "' where the recording has '" + events[nextCheck_].text + "'");
        }
        // The cursor advances even on mismatched text, so later checks still line up with their
        // ticks.
        ++nextCheck_;
        return;
    }
    // No recorded check at this tick: the report is extra, and the cursor stays for the check that
    // comes later.
    Diverge(tick, "the game reported '" + std::string(text) + "', which the recording has not");
}

void ReplayPlayer::Finish(std::string_view finalState) {
    // Passing ticks_ rather than the last tick also counts unreported checks of the last played
    // tick as missed.
    MissedChecks(ticks_);
    const int last = ticks_ - 1;
    // With endTick 99, exactly 100 ticks must have been played.
    if (last != replay_.endTick) {
        Diverge(last, "the game ended, where the recording ends at tick " +
                          std::to_string(replay_.endTick));
    } else if (!replay_.endState.empty() && finalState != replay_.endState) {
        Diverge(last, "the game ended as '" + std::string(finalState) +
                          "' where the recording has '" + replay_.endState + "'");
    }
}

void ReplayPlayer::SkipToCheck() {
    const auto& events = replay_.events;
    while (nextCheck_ < events.size() && events[nextCheck_].kind != ReplayEvent::Kind::kCheck) {
        ++nextCheck_;
    }
}

void ReplayPlayer::MissedChecks(int tick) {
    const auto& events = replay_.events;
    for (SkipToCheck(); nextCheck_ < events.size() && events[nextCheck_].tick < tick;
         SkipToCheck()) {
        Diverge(events[nextCheck_].tick, "the recording has '" + events[nextCheck_].text +
                                             "', which the game did not report");
        ++nextCheck_;
    }
}

void ReplayPlayer::Diverge(int tick, const std::string& what) {
    // Later divergences are dropped, since they usually follow from the first.
    if (!divergence_) {
        divergence_ = "at tick " + std::to_string(tick) + ": " + what;
    }
}

}  // namespace platform
