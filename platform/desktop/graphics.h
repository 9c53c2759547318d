#pragma once

#include <memory>

#include "platform/graphics.h"
#include "platform/letterbox.h"

namespace platform::desktop {

class Window;

// Drawing with OpenGL's fixed pipeline: each batch is one glDrawArrays of
// GL_QUADS from client-side arrays. At the window's own scale the canvas is
// drawn straight into its letterboxed place; at any other it is drawn at its
// own size into a texture, which is then scaled into the window in one quad
// (sharp at whole multiples, smooth otherwise), so that no tile edge can
// show and a large window costs one scaled copy.
class Graphics : public platform::Graphics {
  public:
    explicit Graphics(const Window& window);
    ~Graphics() override;

  protected:
    std::shared_ptr<TexturePage> CreatePage(int width, int height, int border) override;
    void Upload(TexturePage& page, const PixelRect& place, const Picture& picture) override;
    void ClearCanvas(float red, float green, float blue) override;
    void Submit(const Batch& batch) override;
    void FinishCanvas() override;

  private:
    struct FramebufferCalls;

    // Chooses where this frame's canvas is drawn, before anything is.
    void UseTarget();
    // A texture of that size to draw into, with its framebuffer object.
    bool MakeRenderTexture(int width, int height, unsigned& texture, unsigned& framebuffer);
    // The canvas `factor` times as large, made for sharp scaling (once per
    // factor); false when the renderer cannot have it.
    bool UseSharpTexture(int factor);
    // The canvas in `texture` over the whole viewport, unblended.
    void DrawCanvasQuad(unsigned texture, int filter, int& appliedFilter);
    // Black around the canvas's letterboxed place in the target.
    void ClearBars();
    void ApplyViewport();
    void ApplyScissor(const Rect& canvasRect);
    void ApplyBlend(bool opaque, int blend);
    void EnableTexturing();
    void BindTexture(const TexturePage* texture);
    void BindPage(const TexturePage& page);

    const Window& window_;
    std::unique_ptr<FramebufferCalls> framebuffers_;  // null without framebuffer objects
    unsigned canvasFramebuffer_ = 0;
    unsigned canvasTexture_ = 0;
    int canvasFilter_ = -1;
    // The canvas made larger by a whole factor; none while the factor is 0,
    // none to be had for the factor when negative.
    unsigned sharpFramebuffer_ = 0;
    unsigned sharpTexture_ = 0;
    int sharpFactor_ = 0;
    int sharpFilter_ = -1;
    // Where the canvas is being drawn: the window's letterbox, or the canvas
    // texture at scale 1.
    Letterbox target_;
    bool drawingToTexture_ = false;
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
