/*
 * Implements colour helpers and an 8-bit RGBA image with a clip rectangle. Colours stay as doubles
 * in 0..1 until they are stored, when ToByte clamps and rounds them. Blend does source-over
 * compositing on unpremultiplied colours. Draw and DrawTinted go through Blend and Set writes
 * directly, so both respect the clip. Get and Crop read raw pixels.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

uint8_t ToByte(double v) {
    // Clamping before scaling pins out-of-range values, such as 1.2, at 255; 0.5 rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

Color Hex(uint32_t rgb, double alpha) {
    // For example, Hex(0xff8000) gives r = 1, g = 128/255 ≈ 0.502 and b = 0, with the given alpha.
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

Color Mix(const Color& from, const Color& to, double t) {
    // t is not clamped, so values outside 0..1 extrapolate beyond both colours.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Color Shade(const Color& c, double factor) {
    return {std::clamp(c.r * factor, 0.0, 1.0), std::clamp(c.g * factor, 0.0, 1.0),
            std::clamp(c.b * factor, 0.0, 1.0), c.a};
}

Color WithAlpha(const Color& c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {
    // A new image starts fully transparent black, with its clip covering the whole picture.
    ResetClip();
}

Color Image::Get(int x, int y) const {
    const uint8_t* p = Pixel(x, y);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

void Image::SetClip(const IntRect& clip) {
    // Intersects the requested rectangle with the image. For example, {-5, 0, 10, 10} on a 20x20
    // image becomes {0, 0, 5, 10}. A rectangle wholly outside gets zero width or height, so
    // nothing draws.
    int x0 = std::max(clip.x, 0);
    int y0 = std::max(clip.y, 0);
    int x1 = std::min(clip.x + clip.w, width_);
    int y1 = std::min(clip.y + clip.h, height_);
    clip_ = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void Image::ResetClip() {
    clip_ = {0, 0, width_, height_};
}

bool Image::InClip(int x, int y) const {
    return x >= clip_.x && y >= clip_.y && x < clip_.x + clip_.w && y < clip_.y + clip_.h;
}

void Image::Blend(int x, int y, const Color& c, double coverage) {
    if (!InClip(x, y)) {
        return;
    }
    // sa is the source's effective alpha; zero alpha or zero coverage leaves the pixel untouched.
    double sa = std::clamp(c.a * coverage, 0.0, 1.0);
    if (sa <= 0.0) {
        return;
    }
    uint8_t* p = Pixel(x, y);
    double da = p[3] / 255.0;
    // Source-over for unpremultiplied colours: the output alpha is sa + da(1 - sa), and each
    // channel is the alpha-weighted sum divided by it. oa is positive here because sa is. For
    // example, half-transparent white over opaque black gives alpha 1 and channels of 0.5.
    double oa = sa + da * (1.0 - sa);
    auto channel = [&](int i, double s) {
        double d = p[i] / 255.0;
        return (s * sa + d * da * (1.0 - sa)) / oa;
    };
    p[0] = ToByte(channel(0, c.r));
    p[1] = ToByte(channel(1, c.g));
    p[2] = ToByte(channel(2, c.b));
    p[3] = ToByte(oa);
}

// Overwrites all four channels without compositing, but is still limited by the clip.
void Image::Set(int x, int y, const Color& c) {
    if (!InClip(x, y)) {
        return;
    }
    uint8_t* p = Pixel(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Image::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
}

void Image::Draw(const Image& src, int x, int y) {
    DrawTinted(src, x, y, {1, 1, 1, 1});
}

void Image::DrawTinted(const Image& src, int x, int y, const Color& tint) {
    for (int sy = 0; sy < src.Height(); ++sy) {
        for (int sx = 0; sx < src.Width(); ++sx) {
            int dx = x + sx;
            int dy = y + sy;
            // Pixels that fall off the image are skipped here. Pixels inside the image but outside
            // the clip are then dropped by Blend.
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) {
                continue;
            }
            Color c = src.Get(sx, sy);
            // The tint multiplies every channel, alpha included, before compositing; Draw passes
            // white so the source is unchanged.
            Blend(dx, dy, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        }
    }
}

// Copies raw bytes and ignores both clips; the rectangle must lie inside this image.
Image Image::Crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int yy = 0; yy < h; ++yy) {
        for (int xx = 0; xx < w; ++xx) {
            const uint8_t* s = Pixel(x + xx, y + yy);
            std::copy(s, s + 4, out.Pixel(xx, yy));
        }
    }
    return out;
}

Image Image::Reduce(int factor) const {
    // The output size rounds down, so trailing rows and columns that do not fill a whole block are
    // dropped. A 10x7 image reduced by 2 gives 5x3.
    Image out(width_ / factor, height_ / factor);
    double n = factor * factor;
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            // Average premultiplied so transparent pixels do not darken edges.
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    Color c = Get(x * factor + i, y * factor + j);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            // Dividing the colour sums by the summed alpha gives the alpha-weighted mean, and
            // dividing alpha by factor² gives the mean coverage. For example, one opaque red pixel
            // among four gives red at alpha 0.25. A block with no coverage becomes transparent
            // black.
            Color avg = a > 0 ? Color{r / a, g / a, b / a, a / n} : Color{0, 0, 0, 0};
            out.Set(x, y, avg);
        }
    }
    return out;
}

bool Image::IsTransparent() const {
    // Starting at 3 and stepping by 4 reads only the alpha byte of each pixel; an empty image
    // counts as transparent.
    for (size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
