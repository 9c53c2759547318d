#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shelfpacker.h"
#include "platform/texturepage.h"

namespace platform {

// A decoded picture as a backend reads it. `rgba` holds 4 bytes a pixel, row
// by row from the top; a backend that keeps no pixels leaves it empty.
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no pixel with alpha below 255
    std::vector<std::uint8_t> rgba;
};

// Whether every pixel of RGBA bytes has alpha 255.
bool AllOpaque(std::span<const std::uint8_t> rgba);

// A loaded picture's place in a texture page. Gives the place back when it
// goes; the page goes with its last picture.
class Texture {
  public:
    Texture(std::shared_ptr<TexturePage> page, const PixelRect& place, bool opaque);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return place_.width; }
    int Height() const { return place_.height; }
    // Every pixel fully opaque, so drawing it at full alpha replaces what is under it.
    bool Opaque() const { return opaque_; }
    const TexturePage& Page() const { return *page_; }
    // The picture's rectangle in the page.
    const PixelRect& Place() const { return place_; }

  private:
    std::shared_ptr<TexturePage> page_;
    PixelRect place_;
    bool opaque_;
};

// Image load flag: the drawing handle sits at the picture's centre instead of
// its top-left corner.
constexpr int kMidHandle = 1;

// A loaded picture cut into `frames` equal frames side by side, drawn relative
// to its handle.
class Image {
  public:
    Image(std::unique_ptr<Texture> texture, int frames, int flags);

    // Size of one frame.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Frames() const { return frames_; }

    float HandleX() const { return handleX_; }
    float HandleY() const { return handleY_; }
    void SetHandle(float x, float y);

    // Null once discarded; drawing a discarded picture draws nothing.
    const Texture* GetTexture() const { return texture_.get(); }
    void Discard() { texture_.reset(); }

  private:
    std::unique_ptr<Texture> texture_;
    int frames_;
    int width_;
    int height_;
    float handleX_ = 0;
    float handleY_ = 0;
};

// A 2D affine transform: x' = ix * x + jx * y + tx, y' = iy * x + jy * y + ty.
struct Matrix {
    float ix = 1, iy = 0, jx = 0, jy = 1, tx = 0, ty = 0;

    // The transform that applies `local` first and then this one.
    Matrix Compose(const Matrix& local) const;
    float X(float x, float y) const { return ix * x + jx * y + tx; }
    float Y(float x, float y) const { return iy * x + jy * y + ty; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Immediate drawing onto the program's 800 x 480 canvas. Keeps the drawing
// state and the transform stack, turns every draw into transformed quads and
// batches them in client-side arrays; a backend gets one Submit per run of
// quads that share a texture page, blend mode, clip and opacity. Loaded
// pictures are packed into shared pages of kPageSize (or the renderer's
// limit), so that a crowd drawn from many sheets needs few texture changes;
// a picture too large for a page gets a page of its own.
class Graphics {
  public:
    static constexpr int kCanvasWidth = 800;
    static constexpr int kCanvasHeight = 480;
    static constexpr int kBlendAlpha = 0;
    static constexpr int kBlendAdditive = 1;
    static constexpr int kPageSize = 1024;
    static constexpr int kPageBorder = 2;

    virtual ~Graphics() = default;

    int Width() const { return kCanvasWidth; }
    int Height() const { return kCanvasHeight; }

    // Null when the asset cannot be read or decoded; `reason` then says why
    // in a few words.
    std::shared_ptr<Image> LoadImage(std::string_view name, int frames, int flags,
                                     std::string& reason);

    // Start of a frame: identity transform, white, alpha 1, alpha blending, whole-canvas clip.
    void BeginFrame();
    // End of a frame: submits what is batched.
    void EndFrame();
    void Flush();

    void Clear(float red, float green, float blue);
    void SetColor(float red, float green, float blue);
    float ColorRed() const { return red_; }
    float ColorGreen() const { return green_; }
    float ColorBlue() const { return blue_; }
    void SetAlpha(float alpha);
    float GetAlpha() const { return alpha_; }
    void SetBlend(int blend);
    int GetBlend() const { return blend_; }
    void SetScissor(float x, float y, float width, float height);
    Rect GetScissor() const { return scissor_; }

    void PushMatrix();
    void PopMatrix();
    void Translate(float x, float y);
    void Scale(float x, float y);
    // Degrees; a positive angle turns counter-clockwise on screen.
    void Rotate(float degrees);
    void Transform(const Matrix& local);
    const Matrix& GetMatrix() const { return matrix_; }

    void DrawRect(float x, float y, float width, float height);
    void DrawOval(float x, float y, float width, float height);
    void DrawImage(const Image& image, float x, float y, int frame = 0);
    void DrawImage(const Image& image, float x, float y, float rotation, float scaleX, float scaleY,
                   int frame = 0);
    void DrawImageRect(const Image& image, float x, float y, int srcX, int srcY, int srcWidth,
                       int srcHeight, float rotation = 0, float scaleX = 1, float scaleY = 1,
                       int frame = 0);

    // Batches submitted during the last finished frame.
    int LastFrameBatches() const { return lastFrameBatches_; }

  protected:
    // One run of quads, four vertices each, in client-side arrays: positions
    // (x, y) in canvas pixels, texture coordinates in 0..1, colours as RGBA bytes.
    struct Batch {
        const TexturePage* texture;  // null for flat colour
        int blend;
        Rect scissor;
        // Every quad replaces the pixels under it (opaque texels, alpha 1, normal
        // blending), so the backend may draw without blending, which fills faster.
        bool opaque;
        std::span<const float> positions;
        std::span<const float> texCoords;
        std::span<const std::uint8_t> colors;
        int quads;
    };

    // Reads and decodes the asset; nothing when that fails, with `reason`
    // saying why.
    virtual std::optional<Picture> ReadPicture(std::string_view name, std::string& reason) = 0;
    // An empty page; pictures are uploaded into it afterwards.
    virtual std::shared_ptr<TexturePage> CreatePage(int width, int height, int border) = 0;
    // Copies the picture into its place in the page, and its edge pixels into
    // the page's border around that place.
    virtual void Upload(TexturePage& page, const PixelRect& place, const Picture& picture) = 0;
    // The side of the shared pages, for a renderer whose limit is below kPageSize.
    void SetPageSize(int size) { pageSize_ = size; }
    virtual void ClearCanvas(float red, float green, float blue) = 0;
    virtual void Submit(const Batch& batch) = 0;

  private:
    std::array<std::uint8_t, 4> VertexColor() const;
    void AddVertex(const Matrix& m, float x, float y, float u, float v,
                   const std::array<std::uint8_t, 4>& rgba);
    void AddQuad(const Matrix& m, float x0, float y0, float x1, float y1, float u0, float v0,
                 float u1, float v1);
    void AddTriangle(const Matrix& m, float ax, float ay, float bx, float by, float cx, float cy);
    std::unique_ptr<Texture> PlacePicture(const Picture& picture);
    void PrepareBatch(const TexturePage* page, bool pictureOpaque);
    void DrawFrameRegion(const Image& image, const Matrix& m, int srcX, int srcY, int srcWidth,
                         int srcHeight, int frame);

    float red_ = 255, green_ = 255, blue_ = 255, alpha_ = 1;
    int blend_ = kBlendAlpha;
    Rect scissor_{0, 0, kCanvasWidth, kCanvasHeight};
    Matrix matrix_;
    std::vector<Matrix> matrixStack_;

    int pageSize_ = kPageSize;
    // The shared pages, in the order they were made; each lives as long as a
    // picture in it.
    std::vector<std::weak_ptr<TexturePage>> pages_;

    const TexturePage* batchTexture_ = nullptr;
    int batchBlend_ = kBlendAlpha;
    Rect batchScissor_;
    bool batchOpaque_ = false;
    std::vector<float> positions_;
    std::vector<float> texCoords_;
    std::vector<std::uint8_t> colors_;
    int frameBatches_ = 0;
    int lastFrameBatches_ = 0;
};

}  // namespace platform
