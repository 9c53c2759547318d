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

// The global ids of a tile layer's "data" element, at most `cells` of them,
// whatever way Tiled stored them: CSV, Base64 (zlib or gzip compressed, or
// not) or one element per cell. Cells it stores in another way raise a
// platform::RuntimeError naming `layer`.
std::vector<std::uint32_t> ReadCells(const platform::XmlElement& data, std::size_t cells,
                                     const std::string& layer);
