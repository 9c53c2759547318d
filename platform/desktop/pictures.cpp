/*
 * Decodes picture bytes with stb_image into top-down RGBA after checking the header's size against
 * kMaxSide, then gives each fully transparent pixel the average colour of its opaque neighbours.
 * DecodePicture is the only entry point, and BleedIntoTransparent rewrites in place the Pixels it
 * builds.
 */
#include "platform/desktop/pictures.h"

#include <stb_image.h>

#include <climits>
#include <memory>

namespace platform::desktop {
namespace {

// Pictures larger than this on a side are refused rather than uploaded.
constexpr int kMaxSide = 16384;

void BleedIntoTransparent(Pixels& pixels) {
    const int w = pixels.width;
    const int h = pixels.height;
    // Neighbours are read from this copy taken before any pixel changes. Filled pixels keep alpha
    // 0, so only pixels opaque in the decoded picture are averaged.
    std::vector<std::uint8_t> source = pixels.rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* pixel = &pixels.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // Only colour is changed and alpha stays 0, so the picture looks the same unfiltered.
            // The fill reaches one pixel deep.
            if (pixel[3] != 0) {
                continue;
            }
            int sum[3] = {0, 0, 0};
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const std::uint8_t* n = &source[(static_cast<std::size_t>(ny) * w + nx) * 4];
                    if (n[3] != 0) {
                        sum[0] += n[0], sum[1] += n[1], sum[2] += n[2];
                        ++count;
                    }
                }
            }
            // A pixel with no opaque neighbour keeps its colour. With neighbours (200,0,0) and
            // (100,50,0) it becomes (150,25,0).
            if (count > 0) {
                for (int c = 0; c < 3; ++c) {
                    pixel[c] = static_cast<std::uint8_t>(sum[c] / count);
                }
            }
        }
    }
}

}  // namespace

std::optional<Pixels> DecodePicture(std::string_view bytes) {
    // stb_image takes the length as an int.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header is read first, so an oversized picture is refused before its pixels are
    // allocated.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 ||
        height <= 0 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    // Requesting 4 channels gives RGBA whatever the file holds; `channels` reports the file's own
    // count.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
    if (!decoded) {
        return std::nullopt;
    }
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.assign(decoded.get(), decoded.get() + static_cast<std::size_t>(width) * height * 4);
    BleedIntoTransparent(pixels);
    return pixels;
}

}  // namespace platform::desktop
