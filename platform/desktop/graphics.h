#pragma once

#include "platform/graphics.h"

namespace platform::desktop {

class Window;

// Drawing with OpenGL's fixed pipeline: each batch is one glDrawArrays of
// GL_QUADS from client-side arrays, into the letterboxed canvas of the window.
class Graphics : public platform::Graphics {
  public:
    explicit Graphics(const Window& window);

  protected:
    std::shared_ptr<TexturePage> CreatePage(int width, int height, int border) override;
    void Upload(TexturePage& page, const PixelRect& place, const Picture& picture) override;
    void ClearCanvas(float red, float green, float blue) override;
    void Submit(const Batch& batch) override;

  private:
    void ApplyViewport();
    void ApplyScissor(const Rect& canvasRect);
    void ApplyBlend(const Batch& batch);
    void BindTexture(const TexturePage* texture);
    void BindPage(const TexturePage& page);

    const Window& window_;
    // What GL was last told, so that a batch only changes what differs.
    float appliedScale_ = 0;
    int appliedFramebufferWidth_ = 0;
    int appliedFramebufferHeight_ = 0;
    Rect appliedScissor_{-1, -1, -1, -1};
    bool blending_ = false;
    int appliedBlend_ = -1;
    unsigned appliedTexture_ = 0;
    bool texturing_ = false;
};

}  // namespace platform::desktop
