/*
 * Packs rectangles into rows of a fixed area. Allocate rejects impossible sizes, BestShelf picks a
 * fitting shelf or opens one below the last, and the rectangle goes after the shelf's last one in
 * use. Release drops it from the shelf with its top and trims empty shelves off the bottom.
 */
#include "platform/shelfpacker.h"

#include <algorithm>

namespace platform {

ShelfPacker::ShelfPacker(int width, int height) : width_(width), height_(height) {}

ShelfPacker::Shelf* ShelfPacker::BestShelf(int width, int height) {
    // The lowest shelf that takes the rectangle wastes the least height; a
    // shelf much taller than the rectangle is used only when no new shelf fits.
    Shelf* best = nullptr;
    for (auto& shelf : shelves_) {
        if (shelf.height >= height && width_ - shelf.End() >= width &&
            (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    const int bottom = shelves_.empty() ? 0 : shelves_.back().top + shelves_.back().height;
    const bool roomBelow = height_ - bottom >= height;
    // For height 10, a shelf up to 15 high is taken; a 16-high shelf only when no new shelf fits
    // below.
    if (best && (best->height <= height + height / 2 || !roomBelow)) {
        return best;
    }
    if (!roomBelow) {
        return nullptr;
    }
    shelves_.push_back({bottom, height, {}});
    return &shelves_.back();
}

std::optional<PixelRect> ShelfPacker::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) {
        return std::nullopt;
    }
    Shelf* shelf = BestShelf(width, height);
    if (!shelf) {
        return std::nullopt;
    }
    // Placed after the shelf's last rectangle, so gaps left by released middle rectangles stay
    // unused.
    const PixelRect rect{shelf->End(), shelf->top, width, height};
    shelf->used.push_back(rect);
    return rect;
}

void ShelfPacker::Release(const PixelRect& rect) {
    const auto shelf = std::find_if(shelves_.begin(), shelves_.end(),
                                    [&](const Shelf& s) { return s.top == rect.y; });
    if (shelf == shelves_.end()) {
        return;
    }
    std::erase(shelf->used, rect);
    // Only trailing empty shelves go, keeping shelves_ gap-free so the bottom follows from the
    // last shelf.
    while (!shelves_.empty() && shelves_.back().used.empty()) {
        shelves_.pop_back();
    }
}

}  // namespace platform
