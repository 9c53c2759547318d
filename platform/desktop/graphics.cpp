#include "platform/desktop/graphics.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/desktop/window.h"

namespace platform::desktop {
namespace {

// In debug builds every GL call is followed by a check, so that an error is
// reported where it happens rather than frames later.
#ifdef NDEBUG
#define GL_CHECK(call) call
#else
#define GL_CHECK(call)                                                                    \
    do {                                                                                  \
        call;                                                                             \
        for (GLenum error; (error = glGetError()) != GL_NO_ERROR;) {                      \
            std::fprintf(stderr, "GL error 0x%x in %s (%s:%d)\n", error, #call, __FILE__, \
                         __LINE__);                                                       \
        }                                                                                 \
    } while (false)
#endif

class GlPage : public TexturePage {
  public:
    GlPage(int width, int height, int border, GLuint id, GLint filter)
        : TexturePage(width, height, border), id_(id), filter_(filter) {}
    ~GlPage() override { glDeleteTextures(1, &id_); }
    GLuint Id() const { return id_; }

    // Call with the page bound.
    void UseFilter(GLint filter) const {
        if (filter != filter_) {
            GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
            GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
            filter_ = filter;
        }
    }

  private:
    GLuint id_;
    mutable GLint filter_;
};

// At scale 1 every texel lands on one pixel and nearest sampling gives the
// same picture as linear for a fraction of the software renderer's work;
// a scaled picture needs linear sampling to stay smooth, except at whole
// multiples, where nearest keeps it sharp.
GLint FilterFor(float scale) {
    return scale == std::floor(scale) ? GL_NEAREST : GL_LINEAR;
}

// GL's function of that name (or its extension's, with the suffix), null
// when the driver has neither.
template <typename Function>
Function Lookup(const char* name) {
    if (auto* found = glfwGetProcAddress(name)) {
        return reinterpret_cast<Function>(found);
    }
    return reinterpret_cast<Function>(glfwGetProcAddress((std::string(name) + "EXT").c_str()));
}

}  // namespace

// Framebuffer objects are not part of OpenGL 1.x: their calls are looked up.
struct Graphics::FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = Lookup<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    PFNGLDELETEFRAMEBUFFERSPROC remove =
        Lookup<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    PFNGLBINDFRAMEBUFFERPROC bind = Lookup<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach =
        Lookup<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status =
        Lookup<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");

    bool Complete() const { return gen && remove && bind && attach && status; }
};

Graphics::Graphics(const Window& window) : window_(window) {
    GL_CHECK(glDisable(GL_DEPTH_TEST));
    GL_CHECK(glDisable(GL_CULL_FACE));
    GL_CHECK(glDisable(GL_LIGHTING));
    GL_CHECK(glDisable(GL_BLEND));
    GL_CHECK(glEnable(GL_SCISSOR_TEST));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    GL_CHECK(glEnableClientState(GL_COLOR_ARRAY));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE));
    GL_CHECK(glMatrixMode(GL_PROJECTION));
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glOrtho(0, kCanvasWidth, kCanvasHeight, 0, -1, 1));
    GL_CHECK(glMatrixMode(GL_MODELVIEW));
    GL_CHECK(glLoadIdentity());
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GLint largest = 0;
    GL_CHECK(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest));
    SetLargestTexture(largest);
    framebuffers_ = std::make_unique<FramebufferCalls>();
    if (!framebuffers_->Complete() ||
        !MakeRenderTexture(kCanvasWidth, kCanvasHeight, canvasTexture_, canvasFramebuffer_)) {
        // Then the canvas is drawn straight into the window at every scale.
        framebuffers_ = nullptr;
    }
    target_ = window_.GetLetterbox();
    // The window keeps its picture while nothing changes.
    SetKeepsLastFrame(true);
}

Graphics::~Graphics() {
    if (framebuffers_) {
        framebuffers_->remove(1, &canvasFramebuffer_);
        glDeleteTextures(1, &canvasTexture_);
    }
    if (sharpFactor_ > 0) {
        framebuffers_->remove(1, &sharpFramebuffer_);
        glDeleteTextures(1, &sharpTexture_);
    }
}

bool Graphics::MakeRenderTexture(int width, int height, unsigned& texture,
                                 unsigned& framebuffer) {
    GL_CHECK(glGenTextures(1, &texture));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          nullptr));
    appliedTexture_ = texture;
    framebuffers_->gen(1, &framebuffer);
    framebuffers_->bind(GL_FRAMEBUFFER, framebuffer);
    framebuffers_->attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = framebuffers_->status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    framebuffers_->bind(GL_FRAMEBUFFER, drawingToTexture_ ? canvasFramebuffer_ : 0);
    if (!complete) {
        framebuffers_->remove(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    return complete;
}

void Graphics::UseTarget() {
    const Letterbox& window = window_.GetLetterbox();
    const bool toTexture = framebuffers_ && window.scale != 1.0f;
    if (toTexture != drawingToTexture_) {
        framebuffers_->bind(GL_FRAMEBUFFER, toTexture ? canvasFramebuffer_ : 0);
        drawingToTexture_ = toTexture;
    }
    target_ = toTexture ? Letterbox::Fit(kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight)
                        : window;
}

void Graphics::FinishCanvas() {
    if (!drawingToTexture_) {
        return;
    }
    // The finished canvas, scaled into its letterboxed place in the window
    // with black bars around it. A whole multiple is drawn by nearest, each
    // canvas pixel a block of whole pixels; any other factor is sharp
    // bilinear: the canvas made larger by nearest to the largest whole
    // multiple, then smoothed the rest of the way, so that pixels stay even
    // and only their edges blend.
    drawingToTexture_ = false;
    target_ = window_.GetLetterbox();
    const float scale = target_.scale;
    const int whole = static_cast<int>(std::floor(scale));
    unsigned source = canvasTexture_;
    GLint* sourceFilter = &canvasFilter_;
    if (scale != static_cast<float>(whole) && whole >= 2 && UseSharpTexture(whole)) {
        framebuffers_->bind(GL_FRAMEBUFFER, sharpFramebuffer_);
        GL_CHECK(glViewport(0, 0, kCanvasWidth * whole, kCanvasHeight * whole));
        GL_CHECK(glScissor(0, 0, kCanvasWidth * whole, kCanvasHeight * whole));
        appliedScale_ = 0;
        appliedScissor_ = {-1, -1, -1, -1};
        DrawCanvasQuad(canvasTexture_, GL_NEAREST, canvasFilter_);
        source = sharpTexture_;
        sourceFilter = &sharpFilter_;
    }
    framebuffers_->bind(GL_FRAMEBUFFER, 0);
    // Only the bars are cleared: the canvas covers the rest, and on the
    // software renderer clearing a large window is a good part of the frame.
    ClearBars();
    ApplyViewport();
    ApplyScissor({0, 0, kCanvasWidth, kCanvasHeight});
    DrawCanvasQuad(source, FilterFor(scale), *sourceFilter);
}

bool Graphics::UseSharpTexture(int factor) {
    if (factor == sharpFactor_) {
        return sharpFactor_ > 0;
    }
    if (sharpFactor_ > 0) {
        framebuffers_->remove(1, &sharpFramebuffer_);
        glDeleteTextures(1, &sharpTexture_);
    }
    sharpFilter_ = -1;
    GLint largest = 0;
    GL_CHECK(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest));
    // Too large for the renderer: smoothed all the way, as at less than twice.
    sharpFactor_ = kCanvasWidth * factor <= largest &&
                           MakeRenderTexture(kCanvasWidth * factor, kCanvasHeight * factor,
                                             sharpTexture_, sharpFramebuffer_)
                       ? factor
                       : -factor;
    return sharpFactor_ > 0;
}

void Graphics::DrawCanvasQuad(unsigned texture, GLint filter, GLint& appliedFilter) {
    ApplyBlend(true, kBlendAlpha);
    EnableTexturing();
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
    appliedTexture_ = texture;
    if (filter != appliedFilter) {
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
        appliedFilter = filter;
    }
    // Texels as they are, not multiplied by a white colour: the renderer
    // then fills the window with a simpler, faster fragment program.
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE));
    constexpr float w = kCanvasWidth;
    constexpr float h = kCanvasHeight;
    // The textures' rows run from the bottom of the canvas up.
    static constexpr float kPositions[] = {0, 0, w, 0, w, h, 0, h};
    static constexpr float kTexCoords[] = {0, 1, 1, 1, 1, 0, 0, 0};
    static constexpr std::uint8_t kWhite[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                                255, 255, 255, 255, 255, 255, 255, 255};
    GL_CHECK(glVertexPointer(2, GL_FLOAT, 0, kPositions));
    GL_CHECK(glTexCoordPointer(2, GL_FLOAT, 0, kTexCoords));
    GL_CHECK(glColorPointer(4, GL_UNSIGNED_BYTE, 0, kWhite));
    GL_CHECK(glDrawArrays(GL_QUADS, 0, 4));
    GL_CHECK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE));
}

void Graphics::ClearBars() {
    const Letterbox& box = target_;
    const auto width = static_cast<GLint>(std::lround(kCanvasWidth * box.scale));
    const auto height = static_cast<GLint>(std::lround(kCanvasHeight * box.scale));
    const auto left = static_cast<GLint>(box.offsetX);
    const auto top = static_cast<GLint>(box.offsetY);
    const GLint right = left + width;
    // GL counts rows from the bottom.
    const GLint bottom = box.framebufferHeight - top - height;
    const struct {
        GLint x, y, width, height;
    } bars[] = {
        {0, 0, box.framebufferWidth, bottom},
        {0, bottom + height, box.framebufferWidth, box.framebufferHeight - bottom - height},
        {0, bottom, left, height},
        {right, bottom, box.framebufferWidth - right, height},
    };
    appliedScissor_ = {-1, -1, -1, -1};
    GL_CHECK(glClearColor(0, 0, 0, 1));
    for (const auto& bar : bars) {
        if (bar.width > 0 && bar.height > 0) {
            GL_CHECK(glScissor(bar.x, bar.y, bar.width, bar.height));
            GL_CHECK(glClear(GL_COLOR_BUFFER_BIT));
        }
    }
}

std::shared_ptr<TexturePage> Graphics::CreatePage(int width, int height, int border) {
    GLuint id = 0;
    GL_CHECK(glGenTextures(1, &id));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, id));
    appliedTexture_ = id;
    const GLint filter = FilterFor(target_.scale);
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          nullptr));
    return std::make_shared<GlPage>(width, height, border, id, filter);
}

void Graphics::Upload(TexturePage& page, const PixelRect& place, const Picture& picture) {
    BindPage(page);
    const int border = page.Border();
    const auto pixels = border > 0 ? WithBorder(picture, border) : std::vector<std::uint8_t>();
    GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, place.x - border, place.y - border,
                             place.width + 2 * border, place.height + 2 * border, GL_RGBA,
                             GL_UNSIGNED_BYTE, border > 0 ? pixels.data() : picture.rgba.data()));
}

void Graphics::ApplyViewport() {
    const Letterbox& box = target_;
    if (box.scale == appliedScale_ && box.framebufferWidth == appliedFramebufferWidth_ &&
        box.framebufferHeight == appliedFramebufferHeight_) {
        return;
    }
    appliedScale_ = box.scale;
    appliedFramebufferWidth_ = box.framebufferWidth;
    appliedFramebufferHeight_ = box.framebufferHeight;
    appliedScissor_ = {-1, -1, -1, -1};
    GL_CHECK(glViewport(static_cast<GLint>(box.offsetX),
                        static_cast<GLint>(box.framebufferHeight - box.offsetY -
                                           std::lround(kCanvasHeight * box.scale)),
                        static_cast<GLsizei>(std::lround(kCanvasWidth * box.scale)),
                        static_cast<GLsizei>(std::lround(kCanvasHeight * box.scale))));
}

void Graphics::ApplyScissor(const Rect& canvasRect) {
    if (canvasRect == appliedScissor_) {
        return;
    }
    appliedScissor_ = canvasRect;
    const Letterbox& box = target_;
    const long left = std::lround(box.offsetX + canvasRect.x * box.scale);
    const long right = std::lround(box.offsetX + (canvasRect.x + canvasRect.width) * box.scale);
    const long top = std::lround(box.offsetY + canvasRect.y * box.scale);
    const long bottom = std::lround(box.offsetY + (canvasRect.y + canvasRect.height) * box.scale);
    // GL counts scissor rows from the bottom of the framebuffer.
    GL_CHECK(glScissor(static_cast<GLint>(left), static_cast<GLint>(box.framebufferHeight - bottom),
                       static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top)));
}

void Graphics::ApplyBlend(bool opaque, int blend) {
    // Opaque pixels drawn over anything replace it, and the software renderer
    // fills them far faster with blending off: the ground of the city, the
    // full-screen pictures.
    const bool blending = !opaque;
    if (blending != blending_) {
        if (blending) {
            GL_CHECK(glEnable(GL_BLEND));
        } else {
            GL_CHECK(glDisable(GL_BLEND));
        }
        blending_ = blending;
    }
    if (blending && blend != appliedBlend_) {
        appliedBlend_ = blend;
        if (blend == kBlendAdditive) {
            GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE));
        } else {
            GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
        }
    }
}

void Graphics::BindTexture(const TexturePage* texture) {
    if (!texture) {
        if (texturing_) {
            GL_CHECK(glDisable(GL_TEXTURE_2D));
            GL_CHECK(glDisableClientState(GL_TEXTURE_COORD_ARRAY));
            texturing_ = false;
        }
        return;
    }
    EnableTexturing();
    BindPage(*texture);
    static_cast<const GlPage&>(*texture).UseFilter(FilterFor(target_.scale));
}

void Graphics::EnableTexturing() {
    if (!texturing_) {
        GL_CHECK(glEnable(GL_TEXTURE_2D));
        GL_CHECK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
        texturing_ = true;
    }
}

void Graphics::BindPage(const TexturePage& page) {
    const GLuint id = static_cast<const GlPage&>(page).Id();
    if (id != appliedTexture_) {
        GL_CHECK(glBindTexture(GL_TEXTURE_2D, id));
        appliedTexture_ = id;
    }
}

void Graphics::ClearCanvas(float red, float green, float blue) {
    UseTarget();
    // The bars around the canvas are always black; the canvas takes the colour.
    ClearBars();
    ApplyViewport();
    ApplyScissor({0, 0, kCanvasWidth, kCanvasHeight});
    GL_CHECK(glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1));
    GL_CHECK(glClear(GL_COLOR_BUFFER_BIT));
}

void Graphics::Submit(const Batch& batch) {
    UseTarget();
    ApplyViewport();
    ApplyScissor(batch.scissor);
    ApplyBlend(batch.opaque, batch.blend);
    BindTexture(batch.texture);
    GL_CHECK(glVertexPointer(2, GL_FLOAT, 0, batch.positions.data()));
    GL_CHECK(glColorPointer(4, GL_UNSIGNED_BYTE, 0, batch.colors.data()));
    if (batch.texture) {
        GL_CHECK(glTexCoordPointer(2, GL_FLOAT, 0, batch.texCoords.data()));
    }
    GL_CHECK(glDrawArrays(GL_QUADS, 0, batch.quads * 4));
}

}  // namespace platform::desktop
