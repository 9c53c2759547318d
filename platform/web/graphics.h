#pragma once

#include "platform/graphics.h"

namespace platform::web {

// Drawing with WebGL 1 into the page's canvas, which is always the
// program's canvas size (the page scales it): each batch is one
// glDrawElements of two triangles a quad from vertex buffers, through one
// small shader pair that multiplies the page's texel by the vertex colour.
class Graphics : public platform::Graphics {
  public:
    // Call with the window's context current.
    Graphics();
    ~Graphics() override;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

  protected:
    std::shared_ptr<TexturePage> CreatePage(int width, int height, int border) override;
    void Upload(TexturePage& page, const PixelRect& place, const Picture& picture) override;
    void ClearCanvas(float red, float green, float blue) override;
    void Submit(const Batch& batch) override;

  private:
    void ApplyScissor(const Rect& canvasRect);
    void ApplyBlend(const Batch& batch);
    void BindTexture(unsigned texture);
    // Indices for at least `quads` quads in the element buffer.
    void ReserveQuads(int quads);

    unsigned program_ = 0;
    unsigned positions_ = 0;
    unsigned texCoords_ = 0;
    unsigned colors_ = 0;
    unsigned indices_ = 0;
    int indexedQuads_ = 0;
    // The texture of flat-colour batches: one white texel.
    unsigned white_ = 0;
    // What WebGL was last told, so that a batch only changes what differs.
    Rect appliedScissor_{-1, -1, -1, -1};
    bool blending_ = false;
    int appliedBlend_ = -1;
    unsigned appliedTexture_ = 0;
};

}  // namespace platform::web
