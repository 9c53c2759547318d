#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A colour with components in 0..1, not premultiplied.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

Color Hex(uint32_t rgb, double alpha = 1.0);
Color Mix(const Color& from, const Color& to, double t);
// Multiplies the colour components (not alpha) by factor, clamped to 0..1.
Color Shade(const Color& c, double factor);
Color WithAlpha(const Color& c, double alpha);

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// An 8-bit RGBA picture. Drawing composites "over" and respects the clip rectangle.
class Image {
  public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Bytes() const { return pixels_; }
    uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const {
        return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    }
    Color Get(int x, int y) const;

    void SetClip(const IntRect& clip);
    void ResetClip();
    bool InClip(int x, int y) const;

    // Composites colour over the pixel with its alpha scaled by coverage.
    void Blend(int x, int y, const Color& c, double coverage = 1.0);
    void Set(int x, int y, const Color& c);
    void Clear();

    // Composites src over this picture with src's top-left corner at (x, y).
    void Draw(const Image& src, int x, int y);
    // Like Draw, but multiplies src by tint first (as the game tints sprites).
    void DrawTinted(const Image& src, int x, int y, const Color& tint);
    Image Crop(int x, int y, int w, int h) const;
    // Box-filtered reduction by an integer factor.
    Image Reduce(int factor) const;
    bool IsTransparent() const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    IntRect clip_;
};

}  // namespace assetgen
