#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

using Bytes = std::vector<uint8_t>;

Bytes EncodePng(const Image& img);
// Opaque JPEG; alpha is dropped.
Bytes EncodeJpeg(const Image& img, int quality);
Bytes TextBytes(const std::string& text);
// Throws std::runtime_error naming the file when it cannot be written.
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace assetgen
