#pragma once

#include "framework/adrawable.h"

// The keyboard's and the pad's focus, shown as a bright frame around the
// drawable that has it, so that a player without a pointer sees which
// button Enter or A would press. Shows nothing while nothing has the focus.
class FocusRing : public ADrawable {
  public:
    FocusRing();

    // The drawable must outlive the ring, or be replaced before it goes; null hides the ring.
    void Around(const ADrawable* drawable);
    const ADrawable* Target() const { return target_; }
    void Render(ACamera* camera) override;

  private:
    const ADrawable* target_ = nullptr;
};
