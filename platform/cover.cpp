/*
 * Builds two bit planes of a picture's alpha, one bit per texel, 64 to a word, with each row
 * starting on a new word, and measures rectangles against them. Measure clips the rectangle, scans
 * the shows plane row by row for the bounding box of texels with alpha above 0, then checks the
 * hides plane over that box for alpha 255. A picture without known pixels has no planes and
 * reports the clipped rectangle with its fixed opacity.
 */
#include "platform/cover.h"

#include <algorithm>
#include <bit>

#include "platform/picture.h"

namespace platform {
namespace {

constexpr int kWordBits = 64;

// The bits [from, to) of a word, as a mask.
std::uint64_t Bits(int from, int to) {
    // A shift by 64 is undefined, so a range reaching the word's end takes all upper bits; e.g.
    // Bits(3, 5) is 0b11000, Bits(3, 64) every bit from 3 up.
    const std::uint64_t upper = to >= kWordBits ? ~0ull : (1ull << to) - 1;
    return upper & ~((1ull << from) - 1);
}

// The first set bit of a row in [left, right), or `right` when none is.
int FirstSet(const std::uint64_t* row, int left, int right) {
    // Starts at the word holding `left` and clips each word's mask to [left, right) relative to
    // its base; e.g. left 70, right 100 reads word 1 with bits [6, 36).
    for (int word = left / kWordBits; word * kWordBits < right; ++word) {
        const int base = word * kWordBits;
        const std::uint64_t bits =
            row[word] & Bits(std::max(left - base, 0), std::min(right - base, kWordBits));
        if (bits) {
            return base + std::countr_zero(bits);
        }
    }
    return right;
}

// One past the last set bit of a row in [left, right), or `left` when none is.
int EndOfSet(const std::uint64_t* row, int left, int right) {
    // Walks down from the word holding right - 1; e.g. a highest set bit 5 in word 1 has
    // countl_zero 58, giving 64 + 64 - 58 = 70, one past texel 69.
    for (int word = (right - 1) / kWordBits; word >= 0 && (word + 1) * kWordBits > left; --word) {
        const int base = word * kWordBits;
        const std::uint64_t bits =
            row[word] & Bits(std::max(left - base, 0), std::min(right - base, kWordBits));
        if (bits) {
            return base + kWordBits - std::countl_zero(bits);
        }
    }
    return left;
}

bool AllSet(const std::uint64_t* row, int left, int right) {
    for (int word = left / kWordBits; word * kWordBits < right; ++word) {
        const int base = word * kWordBits;
        const std::uint64_t mask =
            Bits(std::max(left - base, 0), std::min(right - base, kWordBits));
        if ((row[word] & mask) != mask) {
            return false;
        }
    }
    return true;
}

}  // namespace

CoverMask::CoverMask(int width, int height, bool opaque)
    : width_(width), height_(height), knownPixels_(false), allOpaque_(opaque) {}

CoverMask::CoverMask(const Picture& picture)
    : width_(picture.width),
      height_(picture.height),
      knownPixels_(!picture.rgba.empty()),
      allOpaque_(picture.opaque) {
    if (!knownPixels_) {
        return;
    }
    // E.g. a width of 100 takes two words per row, the top 28 bits of the second always zero.
    wordsPerRow_ = static_cast<std::size_t>((width_ + kWordBits - 1) / kWordBits);
    shows_.assign(wordsPerRow_ * static_cast<std::size_t>(height_), 0);
    hides_.assign(shows_.size(), 0);
    // Starts at the alpha byte of the first texel and steps four bytes per texel, so rows must
    // follow each other with no padding.
    const std::uint8_t* alpha = picture.rgba.data() + 3;
    for (int y = 0; y < height_; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * wordsPerRow_;
        for (int x = 0; x < width_; ++x, alpha += 4) {
            const std::uint64_t bit = 1ull << (x % kWordBits);
            const std::size_t word = row + static_cast<std::size_t>(x / kWordBits);
            // A texel sets both bits at alpha 255, only shows when partly transparent, and neither
            // at alpha 0.
            if (*alpha != 0) {
                shows_[word] |= bit;
            }
            if (*alpha == 255) {
                hides_[word] |= bit;
            }
        }
    }
}

Cover CoverMask::Measure(const PixelRect& area) const {
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    // In 64 bits: a rectangle may be as wide as an int goes, from anywhere.
    const int right =
        static_cast<int>(std::min<long long>(static_cast<long long>(area.x) + area.width, width_));
    const int bottom = static_cast<int>(
        std::min<long long>(static_cast<long long>(area.y) + area.height, height_));
    // Also catches zero or negative sizes and rectangles wholly outside the picture, which give
    // the empty cover.
    if (left >= right || top >= bottom) {
        return {};
    }
    if (!knownPixels_) {
        // Every texel counts as shown, so the clipped rectangle is the cover.
        return {{left, top, right - left, bottom - top}, allOpaque_};
    }
    // Starts inverted so the first row with a shown texel sets the edges; if none is found
    // shownTop stays at bottom and the check below returns empty.
    int shownLeft = right;
    int shownRight = left;
    int shownTop = bottom;
    int shownBottom = top;
    for (int y = top; y < bottom; ++y) {
        const std::uint64_t* row = Row(shows_, y);
        const int first = FirstSet(row, left, right);
        if (first == right) {
            continue;
        }
        shownTop = std::min(shownTop, y);
        shownBottom = y + 1;
        shownLeft = std::min(shownLeft, first);
        // The edges are the widest over all rows, e.g. rows shown over [2, 5) and [4, 9) give [2,
        // 9).
        shownRight = std::max(shownRight, EndOfSet(row, left, right));
    }
    if (shownTop >= shownBottom) {
        return {};
    }
    // Checked over the whole box, so a transparent gap in any row, even a row that shows nothing,
    // makes it not opaque; stops at the first row that fails.
    bool opaque = true;
    for (int y = shownTop; y < shownBottom && opaque; ++y) {
        opaque = AllSet(Row(hides_, y), shownLeft, shownRight);
    }
    return {{shownLeft, shownTop, shownRight - shownLeft, shownBottom - shownTop}, opaque};
}

}  // namespace platform
