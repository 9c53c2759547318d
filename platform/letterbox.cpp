/*
 * Works out the uniform scale and centring offsets that fit a canvas inside a framebuffer, and
 * keeps the framebuffer's size with them.
 */
#include "platform/letterbox.h"

#include <algorithm>

namespace platform {

Letterbox Letterbox::Fit(int canvasWidth, int canvasHeight, int framebufferWidth,
                         int framebufferHeight) {
    Letterbox box;
    box.framebufferWidth = framebufferWidth;
    box.framebufferHeight = framebufferHeight;
    // Any empty size keeps scale 1 and no offsets.
    if (canvasWidth <= 0 || canvasHeight <= 0 || framebufferWidth <= 0 || framebufferHeight <= 0) {
        return box;
    }
    // The smaller ratio fits both sides: 320x180 in 1280x800 gives scale 4, offsets 0 and 40.
    box.scale = std::min(static_cast<float>(framebufferWidth) / canvasWidth,
                         static_cast<float>(framebufferHeight) / canvasHeight);
    // Whole-pixel offsets keep the canvas's pixels aligned with the framebuffer's.
    box.offsetX =
        static_cast<float>((framebufferWidth - static_cast<int>(canvasWidth * box.scale)) / 2);
    box.offsetY =
        static_cast<float>((framebufferHeight - static_cast<int>(canvasHeight * box.scale)) / 2);
    return box;
}

}  // namespace platform
