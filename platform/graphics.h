#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/matrix.h"
#include "platform/picture.h"
#include "platform/shelfpacker.h"
#include "platform/texturepage.h"

namespace platform {

// Immediate drawing onto the program's 800 x 480 canvas. Keeps the drawing
// state and its stack, reads and decodes pictures, turns every draw into
// transformed quads and batches them in client-side arrays; a backend makes
// and fills texture pages, clears, and gets one Submit per run of quads that
// share a texture page, blend mode, clip and opacity. Loaded pictures are
// packed into shared pages of kPageSize (or the renderer's limit), so that a
// crowd drawn from many sheets needs few texture changes; a picture too large
// for a page gets a page of its own.
class Graphics {
  public:
    static constexpr int kCanvasWidth = 800;
    static constexpr int kCanvasHeight = 480;
    static constexpr int kBlendAlpha = 0;
    static constexpr int kBlendAdditive = 1;
    static constexpr int kPageSize = 1024;
    static constexpr int kPageBorder = 2;

    // Everything a draw takes from the drawing state.
    struct State {
        Matrix matrix;
        float red = 255, green = 255, blue = 255, alpha = 1;
        int blend = kBlendAlpha;
        Rect scissor{0, 0, kCanvasWidth, kCanvasHeight};
    };

    virtual ~Graphics() = default;

    int Width() const { return kCanvasWidth; }
    int Height() const { return kCanvasHeight; }

    // Null when the asset cannot be read or decoded; `reason` then says why
    // in a few words.
    std::shared_ptr<Image> LoadImage(std::string_view name, int frames, int flags,
                                     std::string& reason);

    // Start of a frame: the initial State, nothing saved.
    void BeginFrame();
    // End of a frame: submits what is batched and finishes the canvas.
    // Where the window keeps its picture, a frame exactly like the one on
    // screen (the same steps, quads and pictures) is not drawn again; answers
    // whether the frame was drawn, and so is to be presented.
    bool EndFrame();
    // The picture on screen is lost or must be drawn anew (a resized or
    // exposed window): the next frame is drawn even if unchanged.
    void Invalidate() { invalidated_ = true; }
    // Ends the batch being filled.
    void Flush();

    void Clear(float red, float green, float blue);
    void SetColor(float red, float green, float blue);
    float ColorRed() const { return state_.red; }
    float ColorGreen() const { return state_.green; }
    float ColorBlue() const { return state_.blue; }
    void SetAlpha(float alpha);
    float GetAlpha() const { return state_.alpha; }
    void SetBlend(int blend);
    int GetBlend() const { return state_.blend; }
    void SetScissor(float x, float y, float width, float height);
    Rect GetScissor() const { return state_.scissor; }

    // Saves the whole drawing state (transform, colour, alpha, blend, clip);
    // PopState puts back the last one saved, and does nothing when none is.
    void PushState();
    void PopState();
    void Translate(float x, float y);
    void Scale(float x, float y);
    // Degrees; a positive angle turns counter-clockwise on screen.
    void Rotate(float degrees);
    void Transform(const Matrix& local);
    const Matrix& GetMatrix() const { return state_.matrix; }

    void DrawRect(float x, float y, float width, float height);
    void DrawOval(float x, float y, float width, float height);
    // A frame with its handle at (x, y).
    void DrawImage(const Image& image, float x, float y, int frame = 0);
    // A frame with `origin`, a point in the frame's own pixels, at (x, y),
    // turned and scaled about it.
    void DrawImage(const Image& image, float x, float y, Point origin, float rotation, float scaleX,
                   float scaleY, int frame = 0);
    // The part `source` of a frame, with `origin` (a point in `source`'s own
    // pixels) at (x, y), turned and scaled about it. Only the texels of it that
    // show are drawn; `known`, when given, is what shows of a rectangle of the
    // picture that holds `source` (an atlas's cell, measured once), which
    // spares measuring `source` at every draw.
    void DrawImageRect(const Image& image, float x, float y, const PixelRect& source, Point origin,
                       float rotation = 0, float scaleX = 1, float scaleY = 1, int frame = 0,
                       const Cover* known = nullptr);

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
    // saying why. A backend with pictures of its own besides the assets (the
    // test backend's, made in memory) looks there first.
    virtual std::optional<Picture> ReadPicture(std::string_view name, std::string& reason);
    // An empty page; pictures are uploaded into it afterwards.
    virtual std::shared_ptr<TexturePage> CreatePage(int width, int height, int border) = 0;
    // Copies the picture into its place in the page, and its edge pixels into
    // the page's border around that place.
    virtual void Upload(TexturePage& page, const PixelRect& place, const Picture& picture) = 0;
    virtual void ClearCanvas(float red, float green, float blue) = 0;
    virtual void Submit(const Batch& batch) = 0;
    // The frame's batches are all submitted: a backend that drew the canvas
    // somewhere else puts it on screen now.
    virtual void FinishCanvas() {}

    // The renderer's largest texture side: pages are no larger, and a
    // larger picture is refused.
    void SetLargestTexture(int side);
    // The side of the shared pages.
    void SetPageSize(int size) { pageSize_ = size; }
    // Submits the steps of the frame not submitted yet.
    void Deliver();
    // Whether the screen keeps the last frame drawn until the next, so that
    // an unchanged frame may be left undrawn.
    void SetKeepsLastFrame(bool keeps) { keepsLastFrame_ = keeps; }
    // Empties the frame being drawn, keeping its arrays' room.
    void ClearFrame();

  private:
    // One step of a frame: a batch of the frame's quads [first, first +
    // quads), or a clear.
    struct Step {
        const TexturePage* texture;
        int blend;
        Rect scissor;
        bool opaque;
        int first;
        int quads;
        bool clear;
        float red, green, blue;
        bool operator==(const Step&) const = default;
    };
    // Everything a frame draws, kept until the next frame has been compared
    // with it. Vertices as in Batch.
    struct Frame {
        std::vector<Step> steps;
        std::vector<float> positions;
        std::vector<float> texCoords;
        std::vector<std::uint8_t> colors;
        bool operator==(const Frame&) const = default;
        int Quads() const { return static_cast<int>(positions.size() / 8); }
    };

    std::array<std::uint8_t, 4> VertexColor() const;
    void AddVertex(const Matrix& m, float x, float y, float u, float v,
                   const std::array<std::uint8_t, 4>& rgba);
    void AddQuad(const Matrix& m, float x0, float y0, float x1, float y1, float u0, float v0,
                 float u1, float v1);
    void AddTriangle(const Matrix& m, float ax, float ay, float bx, float by, float cx, float cy);
    std::unique_ptr<Texture> PlacePicture(const Picture& picture);
    void PrepareBatch(const TexturePage* page, bool pictureOpaque, int texels);
    void DrawFrameRegion(const Image& image, const Matrix& m, const PixelRect& source, Point origin,
                         int frame, const Cover* known);

    State state_;
    std::vector<State> saved_;

    int pageSize_ = kPageSize;
    int largestTexture_ = std::numeric_limits<int>::max();
    // The shared pages, in the order they were made; each lives as long as a
    // picture in it.
    std::vector<std::weak_ptr<TexturePage>> pages_;

    const TexturePage* batchTexture_ = nullptr;
    int batchBlend_ = kBlendAlpha;
    Rect batchScissor_;
    bool batchOpaque_ = false;
    int batchFirst_ = 0;         // the open batch's first quad
    Frame frame_;                // being drawn
    Frame shown_;                // the last drawn
    std::size_t delivered_ = 0;  // steps of frame_ submitted
    bool keepsLastFrame_ = false;
    bool invalidated_ = true;
    // Pictures uploaded since the last frame was drawn: the same quads may
    // then show other pixels.
    bool uploaded_ = false;
    int frameBatches_ = 0;
    int lastFrameBatches_ = 0;
};

// Saves the whole drawing state for its lifetime and puts it back when it
// goes, whichever way the drawing code leaves.
class DrawingScope {
  public:
    explicit DrawingScope(Graphics& graphics) : graphics_(graphics) { graphics_.PushState(); }
    ~DrawingScope() { graphics_.PopState(); }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

  private:
    Graphics& graphics_;
};

}  // namespace platform
