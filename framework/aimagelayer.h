#pragma once

#include <memory>
#include <string>

#include "framework/adrawable.h"
#include "platform/image.h"

// The picture of a Tiled image layer: drawn whole with its top-left corner on
// a whole pixel of the world, at the drawable's opacity, as Tiled draws it.
// A missing picture draws nothing.
class AImageLayer : public ADrawable {
  public:
    AImageLayer(const std::u16string& path, int left, int top);

    void Render(ACamera* camera) override;

    std::shared_ptr<platform::Image> image;
    int left = 0;
    int top = 0;
};
