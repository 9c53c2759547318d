#include "platform/replayrecorder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/failurerecord.h"
#include "platform/replay.h"

namespace platform {
namespace {

// Room for a long game's lines before the text first grows.
constexpr std::size_t kInitialCapacity = 64 * 1024;

// Shortest text that reads back as the same float. A standard library
// that cannot write floats with to_chars (the browser's) writes nine
// significant digits, which read back as the same float too.
std::string FloatText(float value) {
    std::array<char, 32> digits{};
#ifdef __cpp_lib_to_chars
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
#else
    const int length =
        std::snprintf(digits.data(), digits.size(), "%.9g", static_cast<double>(value));
    return std::string(digits.data(), static_cast<std::size_t>(length));
#endif
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::string_view program, std::uint32_t seed,
                               std::string_view fingerprint) {
    text_.reserve(kInitialCapacity);
    Append(ReplayHeader(program, seed, fingerprint));
}

void ReplayRecorder::Tick(const Input& input) {
    const int tick = ticks_++;
    // Nothing the tick reads changed since the last: nothing to write.
    if (tick > 0 && input.Changes() == changes_) {
        Publish();
        return;
    }
    changes_ = input.Changes();
    const bool mouseDown = input.KeyDown(key::kMouseLeft);
    // The pointer matters to a press, a held button and the release.
    if ((mouseDown || down_[key::kMouseLeft]) &&
        (!mouseKnown_ || input.MouseX() != mouseX_ || input.MouseY() != mouseY_)) {
        mouseKnown_ = true;
        mouseX_ = input.MouseX();
        mouseY_ = input.MouseY();
        Line(tick, "mouse", FloatText(mouseX_) + " " + FloatText(mouseY_));
    }
    for (int code = 0; code < Input::kKeyCount; ++code) {
        const bool down = input.KeyDown(code);
        // A hit is a fresh press, even of a key that was let go and pressed
        // again between two ticks; a press that a minimised window let go of
        // before the tick is a hit of a key that is up.
        const bool hit = input.KeyHit(code) > 0;
        const bool before = hit || down_[code];
        if (hit || (down && !before)) {
            Line(tick, "press", KeyName(code));
        }
        if (before && !down) {
            Line(tick, "release", KeyName(code));
        }
        down_[code] = down;
    }
    for (int axis = 0; axis < pad::kAxisCount; ++axis) {
        if (input.PadAxis(axis) != axes_[axis]) {
            axes_[axis] = input.PadAxis(axis);
            Line(tick, "axis", std::string(AxisName(axis)) + " " + FloatText(axes_[axis]));
        }
    }
    Publish();
}

void ReplayRecorder::FocusLost() {
    Line(ticks_, "focus-lost", {});
    Publish();
}

void ReplayRecorder::Check(std::string_view text) {
    Line(std::max(ticks_ - 1, 0), "check", text);
    Publish();
}

std::string ReplayRecorder::Finish(std::string_view finalState) const {
    std::string text = text_;
    text += std::to_string(std::max(ticks_ - 1, 0)) + " end";
    if (!finalState.empty()) {
        text += " ";
        text += finalState;
    }
    text += "\n";
    return text;
}

void ReplayRecorder::PublishTo(FailureRecord* record) {
    record_ = record;
    Publish();
}

void ReplayRecorder::Line(int tick, std::string_view event, std::string_view argument) {
    std::string line = std::to_string(tick) + " ";
    line += event;
    if (!argument.empty()) {
        line += " ";
        line += argument;
    }
    line += "\n";
    Append(line);
}

void ReplayRecorder::Append(std::string_view text) {
    if (text_.size() + text.size() > text_.capacity()) {
        // Grown into a new buffer that is published before the old one goes,
        // so a failure never saves from freed memory.
        std::string grown;
        grown.reserve(2 * (text_.size() + text.size()));
        grown += text_;
        if (record_) {
            record_->Publish(grown, {closing_[closingInUse_].data(), 0});
        }
        text_.swap(grown);
    }
    text_ += text;
}

void ReplayRecorder::Publish() {
    if (!record_ || ticks_ == 0) {
        return;
    }
    const int next = 1 - closingInUse_;
    auto& buffer = closing_[next];
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size() - 5, ticks_ - 1).ptr;
    end = std::copy_n(" end\n", 5, end);
    closingInUse_ = next;
    record_->Publish(text_, {buffer.data(), static_cast<std::size_t>(end - buffer.data())});
}

}  // namespace platform
