/*
 * Turns the cells a Tiled tile layer stores into global ids. ReadCells picks a reader by the data
 * element's encoding. Base64 text is decoded, inflated by platform::Inflate when compressed, then
 * read as little-endian 32-bit words. CSV text is split at commas. With neither an encoding nor a
 * compression, each tile child gives its gid. Every reader stops at `cells` values and may return
 * fewer, so callers must handle a short vector.
 */
#include "framework/tiledcells.h"

#include <algorithm>
#include <array>

#include "framework/tiledattributes.h"
#include "platform/inflate.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

using platform::RuntimeError;
using platform::XmlElement;

// One template decodes both narrow and UTF-16 text: each kept character adds six bits, and a byte
// is emitted whenever eight have gathered.
template <typename Char>
std::vector<std::uint8_t> DecodeBase64(std::basic_string_view<Char> text) {
    // Built once, on first use, and shared; -1 marks characters that are skipped.
    static const std::array<std::int8_t, 256> kValues = [] {
        std::array<std::int8_t, 256> values{};
        values.fill(-1);
        constexpr std::string_view kAlphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
        }
        return values;
    }();
    // `kept` counts alphabet characters and '=' padding, and `fill` counts the padding alone;
    // together they fix the decoded length after the loop.
    std::size_t kept = 0;
    std::size_t fill = 0;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const Char c : text) {
        // Bytes of UTF-8 beyond ASCII, like characters beyond code 255, are no Base64.
        const auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
        int value = -1;
        // Padding adds zero bits so that its group of four completes; the extra bytes it emits are
        // trimmed afterwards.
        if (c == '=') {
            ++fill;
            value = 0;
        } else if (code < 256) {
            value = kValues[code];
        }
        if (value < 0) {
            continue;
        }
        ++kept;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> bitCount));
        }
    }
    // Each full group of four gives three bytes, less one per '='; a group cut short with no
    // padding gives one byte fewer than its characters. "QQ==" has kept 4 and fill 2, so 3 - 2 =
    // 1; "QQ" has kept 2, so 0 + 2 - 1 = 1.
    std::size_t length = kept / 4 * 3;
    if (kept % 4 == 0) {
        length -= std::min(fill, length);
    } else if (fill == 0) {
        length += kept % 4 - 1;
    }
    // The min only keeps resize from padding the output with zero bytes.
    out.resize(std::min(length, out.size()));
    return out;
}

std::string Quoted(std::string_view text) {
    return "\"" + platform::Printable(text) + "\"";
}

std::vector<std::uint32_t> Base64Cells(const XmlElement& data, std::string_view text,
                                       std::size_t cells, const std::string& layer) {
    // The text is decoded first, then inflated when the compression is zlib, gzip or zstd; any
    // other non-empty value is refused.
    std::vector<std::uint8_t> bytes = Base64Bytes(text);
    const std::string_view compression = data.Attribute("compression");
    if (compression == "zlib" || compression == "gzip" || compression == "zstd") {
        // More than the layer can hold is never kept.
        std::string reason;
        // Output is capped at cells * 4 bytes, four per cell; on failure `reason` carries
        // Inflate's message into the layer's error.
        auto inflated = platform::Inflate(bytes,
                                          compression == "gzip"   ? platform::Packing::kGzip
                                          : compression == "zstd" ? platform::Packing::kZstd
                                                                  : platform::Packing::kZlib,
                                          cells * 4, reason);
        if (!inflated) {
            throw RuntimeError("layer " + layer + ": " + reason);
        }
        bytes = std::move(*inflated);
    } else if (!compression.empty()) {
        throw RuntimeError("layer " + layer + ": its cells are compressed with " +
                           Quoted(compression) +
                           ", which is not read; save the map with the tile layer format Base64 "
                           "(zlib, gzip or zstd compressed, or uncompressed) or CSV (Map > Map "
                           "Properties)");
    }
    // A trailing partial group of four bytes is no cell.
    std::vector<std::uint32_t> values(std::min(bytes.size() / 4, cells));
    // Each cell is four bytes, least significant first: bytes 01 00 00 80 give 0x80000001.
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = static_cast<std::uint32_t>(bytes[4 * k]) |
                    static_cast<std::uint32_t>(bytes[4 * k + 1]) << 8 |
                    static_cast<std::uint32_t>(bytes[4 * k + 2]) << 16 |
                    static_cast<std::uint32_t>(bytes[4 * k + 3]) << 24;
    }
    return values;
}

// Tiled's oldest format, one element per cell, still written on request.
std::vector<std::uint32_t> XmlCells(const XmlElement& data, std::size_t cells) {
    std::vector<std::uint32_t> values;
    // Children past `cells` are ignored, and fewer children give a short vector.
    for (const XmlElement* tile : data.Children("tile")) {
        if (values.size() == cells) {
            break;
        }
        values.push_back(static_cast<std::uint32_t>(TiledAttributes(tile).Integer("gid")));
    }
    return values;
}

std::vector<std::uint32_t> CsvCells(std::string_view text, std::size_t cells) {
    std::vector<std::uint32_t> values;
    std::size_t start = 0;
    while (values.size() < cells) {
        // With no comma left, the last piece runs to the end of the text, and the break below ends
        // the loop.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string_view piece = text.substr(start, comma - start);
        // Bytes up to 32 (spaces, tabs, line breaks and other control bytes) are trimmed from both
        // ends, so the line breaks between rows never reach TiledInteger.
        while (!piece.empty() && static_cast<unsigned char>(piece.front()) <= 32) {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && static_cast<unsigned char>(piece.back()) <= 32) {
            piece.remove_suffix(1);
        }
        values.push_back(static_cast<std::uint32_t>(TiledInteger(piece)));
        if (comma == text.size()) {
            break;
        }
        start = comma + 1;
    }
    return values;
}

}  // namespace

// Both overloads share DecodeBase64; in UTF-16 text, characters above 255 are skipped like any
// other character outside the alphabet.
std::vector<std::uint8_t> Base64Bytes(std::string_view text) {
    return DecodeBase64(text);
}

std::vector<std::uint8_t> Base64Bytes(std::u16string_view text) {
    return DecodeBase64(text);
}

std::vector<std::uint32_t> ReadCells(const XmlElement& data, const XmlElement& content,
                                     std::size_t cells, const std::string& layer) {
    const std::string_view encoding = data.Attribute("encoding");
    if (encoding == "base64") {
        return Base64Cells(data, content.Text(), cells, layer);
    }
    if (encoding == "csv") {
        return CsvCells(content.Text(), cells);
    }
    // The one-element-per-cell format is chosen only when there is neither an encoding nor a
    // compression attribute.
    if (encoding.empty() && !data.HasAttribute("compression")) {
        return XmlCells(content, cells);
    }
    throw RuntimeError("layer " + layer + ": its cells are stored as " +
                       Quoted(encoding.empty() ? data.Attribute("compression") : encoding) +
                       ", which is not read; save the map with the tile layer format CSV, "
                       "Base64 or XML (Map > Map Properties)");
}
