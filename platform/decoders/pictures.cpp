#include "platform/decoders/pictures.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <jerror.h>  // after jpeglib.h, which it relies on
// clang-format on
#include <png.h>

#include <csetjmp>

namespace platform {
namespace {

// A progressive JPEG may hold any number of scans, each a full pass over the
// picture; a few hundred is far beyond what encoders write, so more is an attack
// on the decoding time.
constexpr int kMaxJpegScans = 500;
// Working memory libjpeg may take beyond the output (progressive coefficients
// of the largest picture allowed, with room to spare).
constexpr long kMaxJpegMemory = 512L * 1024 * 1024;

// Both libraries word a file that ends early in their own way.
constexpr char kTruncated[] = "truncated file";

bool StartsWith(std::string_view bytes, std::string_view signature) {
    return bytes.substr(0, signature.size()) == signature;
}

// Checked before any pixel is decoded, so that a small file claiming a huge
// picture costs nothing.
bool SizeAllowed(unsigned width, unsigned height, std::string& reason) {
    if (width == 0 || height == 0) {
        reason = "empty picture";
        return false;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        reason = std::to_string(width) + " x " + std::to_string(height) +
                 " pixels is larger than " + std::to_string(kMaxPictureSide) + " x " +
                 std::to_string(kMaxPictureSide);
        return false;
    }
    return true;
}

std::string PngReason(const png_image& image) {
    return image.message == std::string_view("read beyond end of data") ? kTruncated
                                                                        : image.message;
}

std::optional<Pixels> DecodePng(std::string_view bytes, std::string& reason) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // libpng frees the image's internals itself when a call fails; freeing
    // again is harmless, so every path ends in png_image_free.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        reason = PngReason(image);
        png_image_free(&image);
        return std::nullopt;
    }
    if (!SizeAllowed(image.width, image.height, reason)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Pixels pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
        reason = PngReason(image);
        png_image_free(&image);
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
    info.mem->max_memory_to_use = kMaxJpegMemory;
    progress.progress_monitor = JpegProgress;
    info.progress = &progress;
    static_assert(sizeof(unsigned long) >= sizeof(std::size_t));
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    if (!SizeAllowed(info.image_width, info.image_height, reason)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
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

}  // namespace platform
