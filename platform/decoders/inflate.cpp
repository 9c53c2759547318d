// Decompression for the programs that run on the desktop, through zlib and
// libzstd.

#include <zlib.h>
#include <zstd.h>

#include <memory>

#include "platform/inflate.h"

namespace platform {
namespace {

// Decodes into a buffer of exactly `limit` bytes, then shrinks it to what was written; reaching
// the limit stops decoding and returns that much without an error.
std::optional<std::vector<std::uint8_t>> Unzstd(std::span<const std::uint8_t> packed,
                                                std::size_t limit, std::string& reason) {
    std::vector<std::uint8_t> out(limit);
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(),
                                                                       &ZSTD_freeDCtx);
    if (!context) {
        reason = "cannot start decompressing";
        return std::nullopt;
    }
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    std::size_t status = 1;
    // Until the frames end, the input is used up or the limit is reached.
    while (status != 0 && output.pos < output.size) {
        const std::size_t before = in.pos + output.pos;
        status = ZSTD_decompressStream(context.get(), &output, &in);
        // A call that consumes no input and writes nothing while the frame is unfinished means the
        // input ended mid-frame; without this check the loop would never end.
        if (ZSTD_isError(status) || (status != 0 && in.pos + output.pos == before)) {
            reason = "the compressed data is damaged";
            return std::nullopt;
        }
    }
    out.resize(output.pos);
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> packed,
                                                 Packing packing, std::size_t limit,
                                                 std::string& reason) {
    // A zero limit gives an empty result without reading `packed` at all.
    if (limit == 0) {
        return std::vector<std::uint8_t>();
    }
    if (packing == Packing::kZstd) {
        return Unzstd(packed, limit, reason);
    }
    std::vector<std::uint8_t> out(limit);
    z_stream stream{};
    // Window bits 15 reads a zlib stream; adding 16 makes zlib expect a gzip header and trailer
    // instead.
    if (inflateInit2(&stream, packing == Packing::kGzip ? 15 + 16 : 15) != Z_OK) {
        reason = "cannot start decompressing";
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    // With Z_FINISH, inflate returns Z_OK while it makes progress and stops on Z_STREAM_END,
    // Z_BUF_ERROR when out of room or input, or an error.
    while (status == Z_OK) {
        status = inflate(&stream, Z_FINISH);
    }
    // A buffer filled exactly is accepted below, so output cut at `limit` is returned as success.
    const bool full = stream.avail_out == 0;
    out.resize(out.size() - stream.avail_out);
    inflateEnd(&stream);
    // A Z_BUF_ERROR with room left means the input ended before the stream did.
    if (status != Z_STREAM_END && !(status == Z_BUF_ERROR && full)) {
        reason = "the compressed data is damaged";
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
