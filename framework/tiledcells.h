#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml.h"

// Standard Base64 (RFC 4648); characters outside the alphabet are skipped.
std::vector<std::uint8_t> Base64Bytes(std::string_view text);
std::vector<std::uint8_t> Base64Bytes(std::u16string_view text);

// The global ids in `content` (a tile layer's "data" element, or one of its
// chunks), at most `cells` of them, whatever way `data` says Tiled stored
// them: CSV, Base64 (zlib or gzip compressed, or not) or one element per
// cell. Cells stored in another way raise a platform::RuntimeError naming `layer`.
std::vector<std::uint32_t> ReadCells(const platform::XmlElement& data,
                                     const platform::XmlElement& content, std::size_t cells,
                                     const std::string& layer);
