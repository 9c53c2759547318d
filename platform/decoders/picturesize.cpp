/*
 * Checks a picture's size against the allowed range and gives a readable reason for any refusal.
 */
#include "platform/decoders/pictures.h"

namespace platform {

bool PictureSizeAllowed(unsigned width, unsigned height, std::string& reason) {
    if (width == 0 || height == 0) {
        reason = "empty picture";
        return false;
    }
    // Either side alone fails, e.g. 5000 x 300, and the reason names both sides.
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        reason = std::to_string(width) + " x " + std::to_string(height) +
                 " pixels is larger than " + std::to_string(kMaxPictureSide) + " x " +
                 std::to_string(kMaxPictureSide);
        return false;
    }
    return true;
}

}  // namespace platform
