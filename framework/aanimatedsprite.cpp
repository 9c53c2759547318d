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
    animations.clear();
    frameDuration = 10;
    currentAnimation.clear();
    animationIndex = 0;
    playing = false;
    lastFrameTime = kNoFrameTime;
}

void AAnimatedSprite::AddAnimation(const std::u16string& name, const std::vector<int>& frames) {
    animations[name] = frames;
}

void AAnimatedSprite::SetFPS(int fps) {
    frameDuration = 1000 / (fps > 0 ? fps : 1);
}

void AAnimatedSprite::PlayAnimation(const std::u16string& name, int startIndex, bool play) {
    currentAnimation = name;
    playing = play;
    animationIndex = startIndex;
    lastFrameTime = kNoFrameTime;
    ShowSequenceCell();
}

void AAnimatedSprite::PlayAnimation(const std::u16string& name, bool play) {
    PlayAnimation(name, 0, play);
}

void AAnimatedSprite::NextFrame() {
    const std::vector<int>* sequence = CurrentSequence();
    // A missing sequence counts as an empty one, which ends at every step.
    const int length = sequence ? static_cast<int>(sequence->size()) : 0;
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

const std::vector<int>* AAnimatedSprite::CurrentSequence() const {
    const auto found = animations.find(currentAnimation);
    return found == animations.end() ? nullptr : &found->second;
}

void AAnimatedSprite::ShowSequenceCell() {
    const std::vector<int>* sequence = CurrentSequence();
    if (sequence && animationIndex >= 0 && animationIndex < static_cast<int>(sequence->size())) {
        SetFrame((*sequence)[animationIndex]);
    }
}
