#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace platform::headless {

// One recorded quad: its corners on the canvas in drawing order (top-left,
// top-right, bottom-right, bottom-left before any rotation), the picture its
// texture coordinates lie in and the source rectangle in that picture's
// pixels, and the colour it was drawn with. A quad whose texture coordinates
// leave its picture's rectangle in the page has no picture, and its source
// rectangle is in page pixels.
struct Quad {
    float x[4];
    float y[4];
    std::string picture;
    float srcLeft, srcTop, srcRight, srcBottom;
    int red, green, blue, alpha;

    float Left() const;
    float Right() const;
    float Top() const;
    float Bottom() const;
};

// One submitted batch, the equivalent of one draw call.
struct DrawCall {
    // The pictures the batch draws from, in the order of first use, joined
    // by " + "; empty for flat colour.
    std::string texture;
    int page;  // which texture page, numbered from 1 as they are made; 0 for flat colour
    int blend;
    Rect scissor;
    bool opaque;  // drawn without blending
    std::vector<Quad> quads;
};

struct ClearCall {
    float red, green, blue;
};

// Drawing without a screen: pictures are read as every backend reads them
// (or registered in memory by a test, by their size only), uploaded nowhere,
// and every batch is recorded.
class Graphics : public platform::Graphics {
  public:
    // Off by default here: a test sees every frame's drawing.
    using platform::Graphics::SetKeepsLastFrame;

    // Makes `name` loadable without a file; `opaque` says whether it has no
    // transparent pixel.
    void AddImage(const std::string& name, int width, int height, bool opaque = false);
    // Makes `name` loadable without a file, with these pixels (RGBA, row by row).
    void AddImage(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
    int LoadCount(const std::string& name) const;
    // Texture pages that still hold a picture.
    int LivePages() const;

    // Everything drawn since the last Reset, batched so far.
    const std::vector<DrawCall>& Calls();
    std::vector<Quad> Quads();
    const std::vector<ClearCall>& Clears();
    // Forgets what was drawn, the frame under way included (so drawing
    // without frames stays flat), and the pages no picture holds.
    void Reset();
    // Forgets the counts of LoadCount too, for a process that asks for
    // ever new names.
    void ForgetLoads() { loads_.clear(); }

  protected:
    std::optional<Picture> ReadPicture(std::string_view name, std::string& reason) override;
    std::shared_ptr<TexturePage> CreatePage(int width, int height, int border) override;
    void Upload(TexturePage& page, const PixelRect& place, const Picture& picture) override;
    void ClearCanvas(float red, float green, float blue) override;
    void Submit(const Batch& batch) override;

  private:
    class Page;

    struct MemoryImage {
        int width, height;
        bool opaque;
        std::vector<std::uint8_t> rgba;  // empty when made for its size only
    };

    std::map<std::string, MemoryImage, std::less<>> memoryImages_;
    std::map<std::string, int, std::less<>> loads_;
    std::vector<DrawCall> calls_;
    std::vector<ClearCall> clears_;
    std::vector<std::weak_ptr<Page>> pages_;
    int pagesMade_ = 0;
};

}  // namespace platform::headless
