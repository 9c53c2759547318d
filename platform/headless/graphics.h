#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace platform::headless {

// One recorded quad: its corners on the canvas in drawing order (top-left,
// top-right, bottom-right, bottom-left before any rotation), the source
// rectangle in texture pixels, and the colour it was drawn with.
struct Quad {
    float x[4];
    float y[4];
    float srcLeft, srcTop, srcRight, srcBottom;
    int red, green, blue, alpha;

    float Left() const;
    float Right() const;
    float Top() const;
    float Bottom() const;
};

// One submitted batch, the equivalent of one draw call.
struct DrawCall {
    std::string texture;  // the picture's asset name, empty for flat colour
    int blend;
    Rect scissor;
    bool opaque;  // drawn without blending
    std::vector<Quad> quads;
};

struct ClearCall {
    float red, green, blue;
};

// Drawing without a screen: pictures are decoded for their size only (or
// registered in memory by a test), and every batch is recorded.
class Graphics : public platform::Graphics {
  public:
    // Makes `name` loadable without a file; `opaque` says whether it has no
    // transparent pixel.
    void AddImage(const std::string& name, int width, int height, bool opaque = false);
    int LoadCount(const std::string& name) const;

    // Everything drawn since the last Reset, batched so far.
    const std::vector<DrawCall>& Calls();
    std::vector<Quad> Quads();
    const std::vector<ClearCall>& Clears() const { return clears_; }
    void Reset();

  protected:
    std::unique_ptr<Texture> CreateTexture(std::string_view name) override;
    void ClearCanvas(float red, float green, float blue) override;
    void Submit(const Batch& batch) override;

  private:
    struct NamedTexture;

    struct MemoryImage {
        int width, height;
        bool opaque;
    };

    std::map<std::string, MemoryImage, std::less<>> memoryImages_;
    std::map<std::string, int, std::less<>> loads_;
    std::vector<DrawCall> calls_;
    std::vector<ClearCall> clears_;
};

}  // namespace platform::headless
