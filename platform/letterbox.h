#pragma once

namespace platform {

// Fits the fixed canvas into a framebuffer of any size, keeping its aspect:
// the canvas is scaled uniformly and centred, with bars on two sides.
struct Letterbox {
    float scale = 1;
    float offsetX = 0;  // framebuffer pixels left of the canvas
    float offsetY = 0;  // framebuffer pixels above the canvas
    int framebufferWidth = 0;
    int framebufferHeight = 0;

    static Letterbox Fit(int canvasWidth, int canvasHeight, int framebufferWidth,
                         int framebufferHeight);

    // Framebuffer pixel (origin top-left) to canvas pixel.
    float ToCanvasX(float x) const { return (x - offsetX) / scale; }
    float ToCanvasY(float y) const { return (y - offsetY) / scale; }
};

}  // namespace platform
