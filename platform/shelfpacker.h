#pragma once

#include <optional>
#include <vector>

namespace platform {

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Hands out rectangles of a fixed area in rows ("shelves"), and takes them
// back. A shelf's space to the right of its last rectangle in use can be
// handed out again, an emptied shelf takes pictures of any height up to its
// own, and empty shelves at the bottom are given back to the area, so that
// loading and freeing the same pictures over and over never runs out of room.
class ShelfPacker {
  public:
    ShelfPacker(int width, int height);

    // Nothing when the rectangle does not fit anywhere.
    std::optional<PixelRect> Allocate(int width, int height);
    // Gives back a rectangle that Allocate handed out.
    void Release(const PixelRect& rect);
    bool Empty() const { return shelves_.empty(); }

  private:
    struct Shelf {
        int top;
        int height;
        std::vector<PixelRect> used;  // in order of x

        int End() const { return used.empty() ? 0 : used.back().x + used.back().width; }
    };

    Shelf* BestShelf(int width, int height);

    int width_;
    int height_;
    std::vector<Shelf> shelves_;  // from the top down, without gaps
};

}  // namespace platform
