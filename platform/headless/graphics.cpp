#include "platform/headless/graphics.h"

#include <stb_image.h>

#include <algorithm>

#include "platform/files.h"

namespace platform::headless {

struct Graphics::NamedTexture : Texture {
    NamedTexture(std::string name, int width, int height, bool opaque)
        : Texture(width, height, opaque), name(std::move(name)) {}
    std::string name;
};

float Quad::Left() const {
    return *std::min_element(x, x + 4);
}
float Quad::Right() const {
    return *std::max_element(x, x + 4);
}
float Quad::Top() const {
    return *std::min_element(y, y + 4);
}
float Quad::Bottom() const {
    return *std::max_element(y, y + 4);
}

void Graphics::AddImage(const std::string& name, int width, int height, bool opaque) {
    memoryImages_[name] = {width, height, opaque};
}

int Graphics::LoadCount(const std::string& name) const {
    const auto found = loads_.find(name);
    return found == loads_.end() ? 0 : found->second;
}

const std::vector<DrawCall>& Graphics::Calls() {
    Flush();
    return calls_;
}

std::vector<Quad> Graphics::Quads() {
    std::vector<Quad> quads;
    for (const auto& call : Calls()) {
        quads.insert(quads.end(), call.quads.begin(), call.quads.end());
    }
    return quads;
}

void Graphics::Reset() {
    Flush();
    calls_.clear();
    clears_.clear();
}

std::unique_ptr<Texture> Graphics::CreateTexture(std::string_view name) {
    ++loads_[std::string(name)];
    if (const auto found = memoryImages_.find(name); found != memoryImages_.end()) {
        const MemoryImage& image = found->second;
        return std::make_unique<NamedTexture>(std::string(name), image.width, image.height,
                                              image.opaque);
    }
    const auto bytes = ReadFile(AssetPath(name));
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!bytes ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                               static_cast<int>(bytes->size()), &width, &height, &channels)) {
        return nullptr;
    }
    // Only the header is read: a picture without an alpha channel is opaque,
    // one with an alpha channel is taken to have transparent pixels.
    const bool opaque = channels == 1 || channels == 3;
    return std::make_unique<NamedTexture>(std::string(name), width, height, opaque);
}

void Graphics::ClearCanvas(float red, float green, float blue) {
    clears_.push_back({red, green, blue});
}

void Graphics::Submit(const Batch& batch) {
    DrawCall call;
    const auto* texture = static_cast<const NamedTexture*>(batch.texture);
    call.texture = texture ? texture->name : std::string();
    call.blend = batch.blend;
    call.scissor = batch.scissor;
    call.opaque = batch.opaque;
    const float tw = texture ? static_cast<float>(texture->Width()) : 0;
    const float th = texture ? static_cast<float>(texture->Height()) : 0;
    for (int q = 0; q < batch.quads; ++q) {
        Quad quad{};
        for (int v = 0; v < 4; ++v) {
            quad.x[v] = batch.positions[(q * 4 + v) * 2];
            quad.y[v] = batch.positions[(q * 4 + v) * 2 + 1];
        }
        const auto* uv = &batch.texCoords[q * 8];
        quad.srcLeft = std::min(uv[0], uv[4]) * tw;
        quad.srcRight = std::max(uv[0], uv[4]) * tw;
        quad.srcTop = std::min(uv[1], uv[5]) * th;
        quad.srcBottom = std::max(uv[1], uv[5]) * th;
        const auto* rgba = &batch.colors[q * 16];
        quad.red = rgba[0];
        quad.green = rgba[1];
        quad.blue = rgba[2];
        quad.alpha = rgba[3];
        call.quads.push_back(quad);
    }
    calls_.push_back(std::move(call));
}

}  // namespace platform::headless
