#pragma once

#include <memory>
#include <string>

#include "framework/adrawable.h"
#include "framework/adrawableresource.h"
#include "platform/image.h"

// A drawable showing one whole picture centred on its position, at the exact
// float position. It is its own resource, through a `resource` pointer that
// does not own (it would otherwise keep itself alive): to show the picture
// from another drawable, hand over the image itself. A missing picture acts
// as an empty one of size 0.
class AImage : public ADrawable, public ADrawableResource {
  public:
    // The picture through the image library, one frame, handle at the centre.
    explicit AImage(const std::u16string& path);

    // Half extents from the picture's size, halved as integers.
    virtual void SetImage(std::shared_ptr<platform::Image> picture);

    void Draw(float x, float y, float rotation) override;
    int Width() const override;
    int Height() const override;

    std::shared_ptr<platform::Image> image;
};
