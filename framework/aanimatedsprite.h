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
// sequence shows no new cell. Sequences are numbered in the order their
// names were first added, and may be played by number, which compares no
// name and searches nothing: what a large crowd's steps want.
class AAnimatedSprite : public ASprite {
  public:
    using ASprite::ASprite;

    void Update(int deltaMs, AScene* scene, ALayer* layer) override;

    // Forgets every sequence and resets the timing; run once before adding any.
    virtual void InitAnimations();
    // Replaces any sequence of that name; answers its number.
    virtual int AddAnimation(const std::u16string& name, const std::vector<int>& frames);
    // Steps per second; 0 or less counts as 1.
    virtual void SetFPS(int fps);
    virtual void PlayAnimation(const std::u16string& name, int startIndex, bool play);
    virtual void PlayAnimation(const std::u16string& name, bool play);
    // The sequence of that number, from its first cell; a number never
    // given plays as a sequence never added.
    void PlaySequence(int sequence, bool play);
    // Called whenever a sequence reaches its end.
    virtual void OnAnimationEnd() {}
    virtual void NextFrame();

    // "" while none was played, or the one played was never added.
    const std::u16string& CurrentAnimation() const;

    int frameDuration = 0;
    int animationIndex = 0;
    bool playing = false;
    int lastFrameTime = 0;

  private:
    void Play(int sequence, int startIndex, bool play);
    // Points sequence_ at the cells of sequence number `sequence` (none: -1).
    void UseSequence(int sequence);
    // The cell, in `frame` only: the atlas takes it when the sprite is drawn.
    void ShowSequenceCell();

    // Beside the timing, which every update reads: the playing sequence's
    // cells, kept so that a step never goes through the sequences to its
    // cells; empty when none was added. Renewed whenever a sequence changes.
    std::span<const int> sequence_;
    int current_ = -1;
    // A name played that was never added, for CurrentAnimation.
    std::u16string missing_;
    std::vector<std::vector<int>> sequences_;
    std::vector<std::u16string> names_;
    std::map<std::u16string, int> numbers_;
};
