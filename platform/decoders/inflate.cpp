// Decompression for the programs that run on the desktop, through zlib.

#include <zlib.h>

#include "platform/inflate.h"

namespace platform {

std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> packed,
                                                 Packing packing, std::size_t limit,
                                                 std::string& reason) {
    std::vector<std::uint8_t> out(limit);
    if (limit == 0) {
        return out;
    }
    z_stream stream{};
    if (inflateInit2(&stream, packing == Packing::kGzip ? 15 + 16 : 15) != Z_OK) {
        reason = "cannot start decompressing";
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK) {
        status = inflate(&stream, Z_FINISH);
    }
    const bool full = stream.avail_out == 0;
    out.resize(out.size() - stream.avail_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END && !(status == Z_BUF_ERROR && full)) {
        reason = "the compressed data is damaged";
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
