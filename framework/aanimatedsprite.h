#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/asprite.h"

// A sprite that plays named sequences of cells at a fixed rate, stepping on
// the game clock: at most one step per update, lateness not carried over.
// A sequence that was never added, an empty one or a position outside the
// sequence shows no new cell.
class AAnimatedSprite : public ASprite {
  public:
    using ASprite::ASprite;

    void Update(int deltaMs, AScene* scene, ALayer* layer) override;

    // Forgets every sequence and resets the timing; run once before adding any.
    virtual void InitAnimations();
    // Replaces any sequence of that name.
    virtual void AddAnimation(const std::u16string& name, const std::vector<int>& frames);
    // Steps per second; 0 or less counts as 1.
    virtual void SetFPS(int fps);
    virtual void PlayAnimation(const std::u16string& name, int startIndex, bool play);
    virtual void PlayAnimation(const std::u16string& name, bool play);
    // Called whenever a sequence reaches its end.
    virtual void OnAnimationEnd() {}
    virtual void NextFrame();

    const std::map<std::u16string, std::vector<int>>& Animations() const { return animations_; }
    const std::u16string& CurrentAnimation() const { return currentAnimation_; }

    int frameDuration = 0;
    int animationIndex = 0;
    bool playing = false;
    int lastFrameTime = 0;

  private:
    void ShowSequenceCell();

    // Beside the timing, which every update reads: the playing sequence's
    // cells, kept so that a step neither searches the sequences by name nor
    // goes through the sequence to its cells; empty when none of that name
    // was added. Renewed whenever a sequence changes.
    std::span<const int> sequence_;
    std::map<std::u16string, std::vector<int>> animations_;
    std::u16string currentAnimation_;
};
