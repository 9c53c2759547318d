#include "framework/aanimatedsprite.h"

#include "platform/device.h"

namespace {

// Marks timing that restarts at the next update instead of stepping.
constexpr int kNoFrameTime = -1;

}  // namespace

void AAnimatedSprite::Update(int deltaMs, AScene* scene, ALayer* layer) {
    ADrawable::Update(deltaMs, scene, layer);
    if (!playing) {
        return;
    }
    const int now = platform::Millisecs();
    if (lastFrameTime != kNoFrameTime) {
        if (now - lastFrameTime < frameDuration) {
            return;
        }
        NextFrame();
    }
    lastFrameTime = now;
}

void AAnimatedSprite::InitAnimations() {
    animations_.clear();
    sequence_ = {};
    frameDuration = 10;
    currentAnimation_.clear();
    animationIndex = 0;
    playing = false;
    lastFrameTime = kNoFrameTime;
}

void AAnimatedSprite::AddAnimation(const std::u16string& name, const std::vector<int>& frames) {
    std::vector<int>& sequence = animations_[name];
    sequence = frames;
    if (name == currentAnimation_) {
        sequence_ = sequence;
    }
}

void AAnimatedSprite::SetFPS(int fps) {
    frameDuration = 1000 / (fps > 0 ? fps : 1);
}

void AAnimatedSprite::PlayAnimation(const std::u16string& name, int startIndex, bool play) {
    if (name != currentAnimation_) {
        currentAnimation_ = name;
        const auto found = animations_.find(name);
        sequence_ = found == animations_.end() ? std::span<const int>() : found->second;
    }
    playing = play;
    animationIndex = startIndex;
    lastFrameTime = kNoFrameTime;
    ShowSequenceCell();
}

void AAnimatedSprite::PlayAnimation(const std::u16string& name, bool play) {
    PlayAnimation(name, 0, play);
}

void AAnimatedSprite::NextFrame() {
    // A missing sequence counts as an empty one, which ends at every step.
    const int length = static_cast<int>(sequence_.size());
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
        SetFrame(sequence_[static_cast<std::size_t>(animationIndex)]);
    }
}
