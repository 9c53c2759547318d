#pragma once

#include <memory>

#include "framework/adrawableresource.h"

// A button's picture as the pointer changes it: lit while the pointer is over
// the button, darker and pushed down a little while it is pressed, so that a
// button with one picture still answers visibly.
class ButtonLook : public ADrawableResource {
  public:
    enum class Kind { kHovered, kPressed };

    ButtonLook(std::shared_ptr<ADrawableResource> picture, Kind kind)
        : picture_(std::move(picture)), kind_(kind) {}

    void Draw(float x, float y, float rotation) override;
    int Width() const override { return picture_->Width(); }
    int Height() const override { return picture_->Height(); }

  private:
    std::shared_ptr<ADrawableResource> picture_;
    Kind kind_;
};
