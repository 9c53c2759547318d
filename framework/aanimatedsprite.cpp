/*
 * Plays sequences of cell numbers on the platform clock. AddAnimation stores each sequence's cells
 * under a number and a name, and Play and its name and number front ends choose the current
 * sequence and point sequence_ at its cells. Update calls NextFrame once frameDuration
 * milliseconds have passed since the last step, and ShowSequenceCell copies the cell at
 * animationIndex into frame. A name played before it was added is kept in missing_ so that
 * AddAnimation can switch to it later. sequence_ views storage inside sequences_, so UseSequence
 * renews it after every change there.
 */
#include "framework/aanimatedsprite.h"

#include "platform/device.h"

namespace {

// Marks timing that restarts at the next update instead of stepping.
constexpr int kNoFrameTime = -1;

}  // namespace

// The base update runs first, so tweens and dragging go on while the animation is stopped.
// Example: with frameDuration 100, a last step at 1000 and now at 1250, one step is taken and
// lastFrameTime becomes 1250, so the 150 ms of lateness is dropped.
void AAnimatedSprite::Update(int deltaMs, AScene* scene, ALayer* layer) {
    ADrawable::Update(deltaMs, scene, layer);
    if (!playing) {
        return;
    }
    const int now = platform::Millisecs();
    // The first update after Play or InitAnimations only records the time, so the first step comes
    // a full frameDuration later.
    if (lastFrameTime != kNoFrameTime) {
        if (now - lastFrameTime < frameDuration) {
            return;
        }
        NextFrame();
    }
    lastFrameTime = now;
}

void AAnimatedSprite::InitAnimations() {
    sequences_.clear();
    names_.clear();
    numbers_.clear();
    sequence_ = {};
    current_ = -1;
    missing_.clear();
    frameDuration = 10;
    animationIndex = 0;
    playing = false;
    lastFrameTime = kNoFrameTime;
}

int AAnimatedSprite::AddAnimation(const std::u16string& name, const std::vector<int>& frames) {
    // Only a new name is inserted, numbered with the current count; a name added again keeps its
    // number. Example: adding "walk", "run", then "walk" again answers 0, 1, 0.
    const auto [found, added] = numbers_.try_emplace(name, static_cast<int>(sequences_.size()));
    if (added) {
        sequences_.emplace_back();
        names_.push_back(name);
    }
    sequences_[static_cast<std::size_t>(found->second)] = frames;
    // A name played before it was added plays it from now on.
    if (current_ < 0 && name == missing_) {
        current_ = found->second;
        missing_.clear();
    }
    // Reassigning the cells may move them, so the view is renewed even when the current sequence
    // stays the same.
    UseSequence(current_);
    return found->second;
}

void AAnimatedSprite::SetFPS(int fps) {
    // Integer division: 30 fps gives 33 ms, and any rate above 1000 gives 0, which steps at every
    // update.
    frameDuration = 1000 / (fps > 0 ? fps : 1);
}

void AAnimatedSprite::PlayAnimation(const std::u16string& name, int startIndex, bool play) {
    // Replaying the current name compares one string and skips the map search; it still restarts
    // at startIndex.
    if (current_ < 0 || name != names_[static_cast<std::size_t>(current_)]) {
        const auto found = numbers_.find(name);
        missing_ = found == numbers_.end() ? name : std::u16string();
        Play(found == numbers_.end() ? -1 : found->second, startIndex, play);
        return;
    }
    Play(current_, startIndex, play);
}

void AAnimatedSprite::PlayAnimation(const std::u16string& name, bool play) {
    PlayAnimation(name, 0, play);
}

void AAnimatedSprite::PlaySequence(int sequence, bool play) {
    // A number equal to the current one, -1 included, keeps any remembered missing name.
    if (sequence != current_) {
        missing_.clear();
    }
    Play(sequence, 0, play);
}

void AAnimatedSprite::Play(int sequence, int startIndex, bool play) {
    if (sequence < 0 || sequence >= static_cast<int>(sequences_.size())) {
        sequence = -1;
    }
    if (sequence != current_) {
        current_ = sequence;
        UseSequence(sequence);
    }
    playing = play;
    animationIndex = startIndex;
    // Restarting the timing means the first step waits a whole frameDuration after the next
    // update.
    lastFrameTime = kNoFrameTime;
    // The start cell shows at once; a startIndex outside the sequence leaves frame as it was.
    ShowSequenceCell();
}

void AAnimatedSprite::UseSequence(int sequence) {
    if (sequence < 0) {
        sequence_ = {};
        return;
    }
    sequence_ = sequences_[static_cast<std::size_t>(sequence)];
}

const std::u16string& AAnimatedSprite::CurrentAnimation() const {
    return current_ < 0 ? missing_ : names_[static_cast<std::size_t>(current_)];
}

void AAnimatedSprite::NextFrame() {
    // A missing sequence counts as an empty one, which ends at every step.
    const int length = static_cast<int>(sequence_.size());
    // Example: a non-looping sequence of 3 cells stops on index 2. Looping, it goes 0, 1, 2, then
    // back to 0 with OnAnimationEnd.
    if (!loop && animationIndex >= length - 1) {
        playing = false;
        OnAnimationEnd();
        return;
    }
    ++animationIndex;
    if (animationIndex >= length) {
        animationIndex = 0;
        OnAnimationEnd();
    }
    ShowSequenceCell();
}

void AAnimatedSprite::ShowSequenceCell() {
    if (animationIndex >= 0 && animationIndex < static_cast<int>(sequence_.size())) {
        frame = sequence_[static_cast<std::size_t>(animationIndex)];
    }
}
