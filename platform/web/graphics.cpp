/*
 * Draws batches of textured, tinted quads onto a WebGL canvas with one shader program, and creates
 * the texture pages that pictures are packed into. The constructor binds attribute locations,
 * links the program, sets its uniforms once, and creates four buffers and a 1×1 white texture for
 * untextured batches. Submit applies scissor, blend mode and texture, grows the shared index
 * buffer when needed, streams the batch's positions, texture coordinates and colours, and then
 * draws. The last scissor, blend and texture set are cached in members, so any GL call elsewhere
 * that changes them must update those members too.
 */
#include "platform/web/graphics.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace platform::web {
namespace {

// Fixed attribute locations, bound to the shader's inputs before linking, so the enabled vertex
// arrays feed the right inputs.
constexpr GLuint kPosition = 0;
constexpr GLuint kTexCoord = 1;
constexpr GLuint kColor = 2;

// Positions are in canvas pixels with y pointing down. With toClip set to (2/W, -2/H) for a W×H
// canvas, adding (-1, 1) maps pixel (0,0) to the top-left corner (-1,1) and (W,H) to (1,-1).
constexpr const char* kVertexShader = R"(
uniform vec2 toClip;
attribute vec2 position;
attribute vec2 texCoord;
attribute vec4 color;
varying highp vec2 pageCoord;
varying lowp vec4 tint;
void main() {
    pageCoord = texCoord;
    tint = color;
    gl_Position = vec4(position * toClip + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

// Texture coordinates need more than medium precision in pages of 1024
// texels, or nearest sampling may pick a neighbour's texel.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D page;
varying highp vec2 pageCoord;
varying lowp vec4 tint;
void main() {
    gl_FragColor = texture2D(page, pageCoord) * tint;
}
)";

// Ties a GL texture name to a packed page; the texture is deleted when the last holder of the page
// lets go.
class GlPage : public TexturePage {
  public:
    GlPage(int width, int height, int border, GLuint id)
        : TexturePage(width, height, border), id_(id) {}
    ~GlPage() override { glDeleteTextures(1, &id_); }
    GLuint Id() const { return id_; }

  private:
    GLuint id_;
};

GLuint CompileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // A failed compile prints up to 511 characters of its log on standard error; the shader is
    // still returned and attached.
    if (!compiled) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "WebGL shader: %s\n", log);
    }
    return shader;
}

// Texels of a new texture: sampled as they are, without wrapping, at the
// canvas's own scale.
GLuint NewTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The new texture stays bound to GL_TEXTURE_2D, so a caller may upload into it directly and
    // must record it as the applied texture.
    return id;
}

}  // namespace

Graphics::Graphics() {
    program_ = glCreateProgram();
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Attribute locations take effect only at link time, so they are bound before glLinkProgram.
    glBindAttribLocation(program_, kPosition, "position");
    glBindAttribLocation(program_, kTexCoord, "texCoord");
    glBindAttribLocation(program_, kColor, "color");
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // glUniform writes to the program in use, so the program is made current first; it stays
    // current for the object's life, so the uniforms are set once.
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "toClip"), 2.0f / kCanvasWidth,
                -2.0f / kCanvasHeight);
    // The sampler reads texture unit 0, the unit every bind here goes to, since the active unit is
    // never changed here.
    glUniform1i(glGetUniformLocation(program_, "page"), 0);

    GLuint buffers[4] = {};
    glGenBuffers(4, buffers);
    positions_ = buffers[0];
    texCoords_ = buffers[1];
    colors_ = buffers[2];
    indices_ = buffers[3];
    // The index buffer stays bound to GL_ELEMENT_ARRAY_BUFFER, which ReserveQuads' glBufferData
    // and Submit's glDrawElements rely on.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);

    // Untextured batches sample this one white texel, so the fragment colour is just the vertex
    // tint.
    white_ = NewTexture();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // NewTexture left white_ bound; recording it keeps BindTexture's cache accurate.
    appliedTexture_ = white_;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glViewport(0, 0, kCanvasWidth, kCanvasHeight);
    GLint largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    SetLargestTexture(largestTexture);
    // A frame that draws nothing leaves the canvas as the browser last showed
    // it (its drawing buffer is only composited again once drawn into), so an
    // unchanged frame need not be drawn.
    SetKeepsLastFrame(true);
}

Graphics::~Graphics() {
    const GLuint buffers[4] = {positions_, texCoords_, colors_, indices_};
    glDeleteBuffers(4, buffers);
    glDeleteTextures(1, &white_);
    glDeleteProgram(program_);
}

std::shared_ptr<TexturePage> Graphics::CreatePage(int width, int height, int border) {
    const GLuint id = NewTexture();
    // NewTexture bound the new page, so the cache is updated before the upload below targets it.
    appliedTexture_ = id;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return std::make_shared<GlPage>(width, height, border, id);
}

void Graphics::Upload(TexturePage& page, const PixelRect& place, const Picture& picture) {
    // The page must be one made by CreatePage, as the cast to GlPage assumes.
    BindTexture(static_cast<const GlPage&>(page).Id());
    const int border = page.Border();
    // With a border, WithBorder's pixels cover the picture and its border and are uploaded at the
    // place moved back by the border: border 1 and place (10,20,8,8) give a 10×10 upload at
    // (9,19).
    const auto pixels = border > 0 ? WithBorder(picture, border) : std::vector<std::uint8_t>();
    glTexSubImage2D(GL_TEXTURE_2D, 0, place.x - border, place.y - border, place.width + 2 * border,
                    place.height + 2 * border, GL_RGBA, GL_UNSIGNED_BYTE,
                    border > 0 ? pixels.data() : picture.rgba.data());
}

void Graphics::ApplyScissor(const Rect& canvasRect) {
    if (canvasRect == appliedScissor_) {
        return;
    }
    appliedScissor_ = canvasRect;
    // Each edge is rounded on its own, so rectangles that meet share an edge: x 10.4 with width
    // 5.3 gives left 10 and right 16, so width 6.
    const long left = std::lround(canvasRect.x);
    const long right = std::lround(canvasRect.x + canvasRect.width);
    const long top = std::lround(canvasRect.y);
    const long bottom = std::lround(canvasRect.y + canvasRect.height);
    // GL counts scissor rows from the bottom.
    glScissor(static_cast<GLint>(left), static_cast<GLint>(kCanvasHeight - bottom),
              static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top));
}

void Graphics::ApplyBlend(const Batch& batch) {
    // Opaque pixels replace what is under them; a software renderer fills
    // them faster unblended.
    const bool blending = !batch.opaque;
    if (blending != blending_) {
        if (blending) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        blending_ = blending;
    }
    // GL keeps the blend function while blending is off, so appliedBlend_ still matches it when
    // blending comes back.
    if (blending && batch.blend != appliedBlend_) {
        appliedBlend_ = batch.blend;
        // Additive adds the source, scaled by its alpha, to the canvas; any other blend draws the
        // source over the canvas by its alpha.
        glBlendFunc(GL_SRC_ALPHA, batch.blend == kBlendAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
}

void Graphics::BindTexture(unsigned texture) {
    if (texture != appliedTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        appliedTexture_ = texture;
    }
}

void Graphics::ReserveQuads(int quads) {
    // The index buffer only grows, by at least 1024 quads, so most batches reuse it unchanged.
    if (quads <= indexedQuads_) {
        return;
    }
    // Two triangles a quad, sharing its first and third corners; a quad whose
    // last corners coincide (a triangle) leaves its second one empty.
    indexedQuads_ = std::max(quads, 1024);
    std::vector<GLushort> indices(static_cast<std::size_t>(indexedQuads_) * 6);
    for (int quad = 0; quad < indexedQuads_; ++quad) {
        // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10, 8, 10, 11.
        const auto first = static_cast<GLushort>(quad * 4);
        const GLushort corners[6] = {
            first, static_cast<GLushort>(first + 1), static_cast<GLushort>(first + 2),
            first, static_cast<GLushort>(first + 2), static_cast<GLushort>(first + 3)};
        std::copy(std::begin(corners), std::end(corners), indices.begin() + quad * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
}

void Graphics::ClearCanvas(float red, float green, float blue) {
    // glClear obeys the scissor test, which stays enabled, so the scissor is widened to the whole
    // canvas first.
    ApplyScissor({0, 0, kCanvasWidth, kCanvasHeight});
    // Colours come as 0 to 255: (255, 128, 0) clears to (1, about 0.502, 0).
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Graphics::Submit(const Batch& batch) {
    ApplyScissor(batch.scissor);
    ApplyBlend(batch);
    // A batch without a texture draws with the white texel.
    BindTexture(batch.texture ? static_cast<const GlPage*>(batch.texture)->Id() : white_);
    ReserveQuads(batch.quads);
    // Each attribute buffer is refilled per batch as streamed data. glVertexAttribPointer must
    // follow the bind, because it captures the buffer then bound to GL_ARRAY_BUFFER.
    const auto upload = [](GLuint buffer, GLuint attribute, GLint components, GLenum type,
                           GLboolean normalised, const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        glVertexAttribPointer(attribute, components, type, normalised, 0, nullptr);
    };
    upload(positions_, kPosition, 2, GL_FLOAT, GL_FALSE, batch.positions.data(),
           batch.positions.size_bytes());
    upload(texCoords_, kTexCoord, 2, GL_FLOAT, GL_FALSE, batch.texCoords.data(),
           batch.texCoords.size_bytes());
    // Four colour bytes per vertex, normalised so that 255 becomes 1.0 in the shader.
    upload(colors_, kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, batch.colors.data(),
           batch.colors.size_bytes());
    // Six indices per quad, read from the start of the index buffer, which ReserveQuads has made
    // long enough.
    glDrawElements(GL_TRIANGLES, batch.quads * 6, GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace platform::web
