#include "platform/decoders/pictures.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <jerror.h>  // after jpeglib.h, which it relies on
// clang-format on
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace platform {
namespace {

// A progressive JPEG may hold any number of scans, each a full pass over the
// picture; a few hundred is far beyond what encoders write, so more is an attack
// on the decoding time.
constexpr int kMaxJpegScans = 500;
// Working memory libjpeg may take beyond the output: a progressive file keeps
// every coefficient of the picture (2 bytes each, at most three full-size
// components, in blocks of up to 32 x 32 pixels), plus tables and row buffers.
constexpr std::size_t kJpegBytesPerPixel = 6;
constexpr int kJpegLargestBlock = 32;
constexpr long kJpegTablesAndRows = 4L * 1024 * 1024;

// Both libraries word a file that ends early in their own way.
constexpr char kTruncated[] = "truncated file";

bool StartsWith(std::string_view bytes, std::string_view signature) {
    return bytes.substr(0, signature.size()) == signature;
}

std::uint32_t BigEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
}

// libpng reports errors by calling back; this one jumps back to the decoder
// with the message kept, and reads the file from memory without ever reading
// past its end.
struct PngSource {
    std::jmp_buf jump;
    char message[200];
    std::string_view left;
};

[[noreturn]] void PngFail(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    std::longjmp(source->jump, 1);
}

// What libpng warns about it mends itself (a damaged ancillary chunk is dropped).
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, std::size_t size) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (size > source->left.size()) {
        PngFail(png, kTruncated);
    }
    std::memcpy(out, source->left.data(), size);
    source->left.remove_prefix(size);
}

// Whatever a PNG file claims, libpng may only allocate what it needs for the
// rows it decodes: the chunks the pixels do not depend on (text, colour
// profiles, private chunks...) are skipped unread, and no chunk it keeps may
// be longer than the file itself.
void LimitPngMemory(png_structp png, std::size_t fileSize) {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, std::max<std::size_t>(fileSize, 1));
    png_set_chunk_cache_max(png, 1);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
}

// 8-bit RGBA whatever the file's colour type, depth or interlacing; the
// number of passes over the rows.
int RequestRgba(png_structp png, png_infop info) {
    png_set_expand(png);  // palette and low depths to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// The size the header chunk claims, read before libpng sees the file so that
// a huge picture is refused in our words; a file that does not start with a
// header chunk is left to libpng to refuse.
bool HeaderSizeAllowed(std::string_view bytes, std::string& reason) {
    constexpr std::size_t kHeader = 8 + 8;  // signature, then the chunk's length and type
    if (bytes.size() < kHeader + 8 || bytes.substr(12, 4) != "IHDR") {
        return true;
    }
    return PictureSizeAllowed(BigEndian32(bytes.substr(kHeader)),
                              BigEndian32(bytes.substr(kHeader + 4)), reason);
}

// Only trivially destructible locals live here, so that the jump out of
// libpng skips no destructor; the pixels and the reason are the caller's.
bool DecodePngInto(std::string_view bytes, Pixels& pixels, PngSource& source, std::string& reason) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngFail, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        reason = "out of memory";
        return false;
    }
    source.left = bytes;
    source.message[0] = '\0';
    if (setjmp(source.jump)) {
        png_destroy_read_struct(&png, &info, nullptr);
        reason = source.message;
        return false;
    }
    png_set_read_fn(png, &source, PngRead);
    LimitPngMemory(png, bytes.size());
    png_read_info(png, info);
    const int passes = RequestRgba(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        png_error(png, "cannot be converted to RGBA");
    }
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Row by row into the picture, so that libpng keeps no copy of it; an
    // interlaced file is read over its rows once per pass.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, pixels.rgba.data() + static_cast<std::size_t>(y) * width * 4,
                         nullptr);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::optional<Pixels> DecodePng(std::string_view bytes, std::string& reason) {
    if (!HeaderSizeAllowed(bytes, reason)) {
        return std::nullopt;
    }
    Pixels pixels;
    PngSource source;
    if (!DecodePngInto(bytes, pixels, source, reason)) {
        return std::nullopt;
    }
    return pixels;
}

// libjpeg reports errors by calling back; this one jumps back to the decoder
// with the message kept. Warnings count as errors too: the one that matters is
// a file that ends early, which libjpeg would otherwise fill with grey.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (errors->manager.msg_code == JWRN_JPEG_EOF) {
        std::snprintf(errors->message, sizeof errors->message, "%s", kTruncated);
    } else {
        errors->manager.format_message(info, errors->message);
    }
    std::longjmp(errors->jump, 1);
}

void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) {
        JpegFail(info);
    }
}

void JpegProgress(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

// What libjpeg may allocate for a picture of the given size (allowed by
// PictureSizeAllowed, so the product stays far inside a long).
long JpegWorkingMemory(unsigned width, unsigned height) {
    const auto whole = [](unsigned side) {
        return (side + kJpegLargestBlock - 1) / kJpegLargestBlock * kJpegLargestBlock;
    };
    return static_cast<long>(whole(width) * whole(height) * kJpegBytesPerPixel) +
           kJpegTablesAndRows;
}

// Only trivially destructible locals live here, so that the jump out of
// libjpeg skips no destructor; the pixels and the reason are the caller's.
bool DecodeJpegInto(std::string_view bytes, Pixels& pixels, JpegErrors& errors,
                    std::string& reason) {
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        reason = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    // Until the header says how large the picture is, only its tables may
    // be held. Markers are never saved (no jpeg_save_markers): comments and
    // application data are skipped however long they claim to be, and one
    // that claims more than the file holds ends it as truncated.
    info.mem->max_memory_to_use = kJpegTablesAndRows;
    progress.progress_monitor = JpegProgress;
    info.progress = &progress;
    static_assert(sizeof(unsigned long) >= sizeof(std::size_t));
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    if (!PictureSizeAllowed(info.image_width, info.image_height, reason)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.mem->max_memory_to_use = JpegWorkingMemory(info.image_width, info.image_height);
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    pixels.width = static_cast<int>(info.output_width);
    pixels.height = static_cast<int>(info.output_height);
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            pixels.rgba.data() + static_cast<std::size_t>(info.output_scanline) * pixels.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<Pixels> DecodeJpeg(std::string_view bytes, std::string& reason) {
    Pixels pixels;
    JpegErrors errors;
    if (!DecodeJpegInto(bytes, pixels, errors, reason)) {
        return std::nullopt;
    }
    return pixels;
}

// Only pixels with alpha 0 change and only pixels with alpha above 0 are
// read, so the picture can be changed in place without a second copy.
void BleedIntoTransparent(Pixels& pixels) {
    const int w = pixels.width;
    const int h = pixels.height;
    std::uint8_t* rgba = pixels.rgba.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            if (pixel[3] != 0) {
                continue;
            }
            int sum[3] = {0, 0, 0};
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const std::uint8_t* n = &rgba[(static_cast<std::size_t>(ny) * w + nx) * 4];
                    if (n[3] != 0) {
                        sum[0] += n[0], sum[1] += n[1], sum[2] += n[2];
                        ++count;
                    }
                }
            }
            if (count > 0) {
                for (int c = 0; c < 3; ++c) {
                    pixel[c] = static_cast<std::uint8_t>(sum[c] / count);
                }
            }
        }
    }
}

}  // namespace

std::optional<Pixels> DecodePicture(std::string_view bytes, std::string& reason) {
    std::string why;
    std::optional<Pixels> pixels;
    if (bytes.empty()) {
        why = "empty file";
    } else if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) {
        pixels = DecodePng(bytes, why);
    } else if (StartsWith(bytes, "\xFF\xD8\xFF")) {
        pixels = DecodeJpeg(bytes, why);
    } else {
        why = "not a PNG or JPEG picture";
    }
    if (!pixels) {
        reason = why.empty() ? "cannot be decoded" : why;
        return std::nullopt;
    }
    BleedIntoTransparent(*pixels);
    return pixels;
}

std::optional<Pixels> DecodeAsset(const std::string&, std::string_view bytes, std::string& reason) {
    return DecodePicture(bytes, reason);
}

Pixels ShrinkToFit(Pixels picture, int largestSide) {
    const int longest = std::max(picture.width, picture.height);
    if (longest <= largestSide) {
        return picture;
    }
    Pixels small;
    small.width =
        std::max(1, static_cast<int>(std::int64_t{picture.width} * largestSide / longest));
    small.height =
        std::max(1, static_cast<int>(std::int64_t{picture.height} * largestSide / longest));
    small.rgba.resize(static_cast<std::size_t>(small.width) * small.height * 4);
    // The pixels [first, last) of the picture that one pixel of the small one covers.
    const auto span = [](int at, int smallSide, int side) {
        return std::pair<int, int>(static_cast<int>(std::int64_t{at} * side / smallSide),
                                   static_cast<int>(std::int64_t{at + 1} * side / smallSide));
    };
    for (int y = 0; y < small.height; ++y) {
        const auto [top, bottom] = span(y, small.height, picture.height);
        for (int x = 0; x < small.width; ++x) {
            const auto [left, right] = span(x, small.width, picture.width);
            // Colours weighted by their alpha, so that transparent pixels do
            // not darken the edge they share with visible ones.
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = top; sy < bottom; ++sy) {
                const std::uint8_t* p =
                    &picture.rgba[(static_cast<std::size_t>(sy) * picture.width + left) * 4];
                for (int sx = left; sx < right; ++sx, p += 4) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += std::uint64_t{p[c]} * p[3];
                    }
                    sum[3] += p[3];
                }
            }
            const std::uint64_t count = std::uint64_t(bottom - top) * (right - left);
            std::uint8_t* out = &small.rgba[(static_cast<std::size_t>(y) * small.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>(sum[3] == 0 ? 0 : sum[c] / sum[3]);
            }
            out[3] = static_cast<std::uint8_t>(sum[3] / count);
        }
    }
    return small;
}

}  // namespace platform
