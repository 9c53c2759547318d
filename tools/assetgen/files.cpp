/*
 * Turns images and text into byte buffers and writes buffers to disk. The encoders give
 * stb_image_write a callback, Append, that grows a Bytes vector, so PNG and JPEG data are built in
 * memory. WriteFile is the one step that touches the disk.
 */
#include "files.h"

#include <stb_image_write.h>

#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {

// stb_image_write calls this with each chunk of encoded output in order. context is the Bytes
// vector handed to the encoder, and each chunk is appended to its end.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Bytes EncodePng(const Image& img) {
    Bytes out;
    // Four channels and a row stride of Width() * 4 bytes match the Image's tightly packed RGBA
    // layout. A zero return means encoding failed.
    if (!stbi_write_png_to_func(Append, &out, img.Width(), img.Height(), 4, img.Bytes().data(),
                                img.Width() * 4)) {
        throw std::runtime_error("PNG encoding failed");
    }
    return out;
}

Bytes EncodeJpeg(const Image& img, int quality) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(img.Width()) * img.Height() * 3);
    // Copies the first three bytes of every four-byte pixel and drops alpha, so a 2x1 image's 8
    // RGBA bytes become 6 RGB bytes.
    for (size_t i = 0; i < img.Bytes().size(); i += 4) {
        rgb.insert(rgb.end(), img.Bytes().begin() + i, img.Bytes().begin() + i + 3);
    }
    Bytes out;
    if (!stbi_write_jpg_to_func(Append, &out, img.Width(), img.Height(), 3, rgb.data(), quality)) {
        throw std::runtime_error("JPEG encoding failed");
    }
    return out;
}

Bytes TextBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked once, after the write, so a file that cannot be opened and a
    // write that fails both raise this one exception.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace assetgen
