// Loads a Tiled map through the game's tiled scene and draws all of it
// through one camera the size of the map, then paints the recorded quads
// with nearest sampling into a picture (PAM, RGBA), the way the game's
// renderer fills pixels at scale 1. A map the game cannot draw right makes
// it print the loader's one-line error and exit with status 1.
// Usage: map_render_probe <map.tmx> <out.pam>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "framework/atiledscene.h"
#include "framework/atilemap.h"
#include "platform/decoders/pictures.h"
#include "platform/files.h"
#include "platform/headless/device.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

using platform::Pixels;
using platform::headless::Quad;

// x * y / 255, rounded, in the integer form 8-bit blending units use.
int Multiply(int x, int y) {
    const int t = x * y + 0x80;
    return (t + (t >> 8)) >> 8;
}

struct Canvas {
    int width;
    int height;
    // Premultiplied 8-bit values, blended as an 8-bit frame buffer blends
    // them: over opaque pixels this is c * a + d * (1 - a) per channel.
    std::vector<int> rgba;

    void Paint(const Quad& q, const Pixels& texture) {
        const float ax = q.x[1] - q.x[0], ay = q.y[1] - q.y[0];
        const float bx = q.x[3] - q.x[0], by = q.y[3] - q.y[0];
        const float det = ax * by - ay * bx;
        if (det == 0) {
            return;
        }
        const int left = std::max(0, static_cast<int>(std::floor(q.Left())));
        const int top = std::max(0, static_cast<int>(std::floor(q.Top())));
        const int right = std::min(width, static_cast<int>(std::ceil(q.Right())));
        const int bottom = std::min(height, static_cast<int>(std::ceil(q.Bottom())));
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const float px = static_cast<float>(x) + 0.5f - q.x[0];
                const float py = static_cast<float>(y) + 0.5f - q.y[0];
                const float u = (px * by - py * bx) / det;
                const float v = (ax * py - ay * px) / det;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) {
                    continue;
                }
                const int tx = std::clamp(
                    static_cast<int>(std::floor(q.srcLeft + u * (q.srcRight - q.srcLeft))), 0,
                    texture.width - 1);
                const int ty = std::clamp(
                    static_cast<int>(std::floor(q.srcTop + v * (q.srcBottom - q.srcTop))), 0,
                    texture.height - 1);
                const std::uint8_t* texel =
                    &texture.rgba[(static_cast<std::size_t>(ty) * texture.width + tx) * 4];
                const int a = Multiply(texel[3], q.alpha);
                int* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                // The quad's colour multiplies the texel's (a tint; white for most).
                const int color[] = {q.red, q.green, q.blue};
                for (int c = 0; c < 3; ++c) {
                    out[c] = Multiply(Multiply(texel[c], color[c]), a) + Multiply(out[c], 255 - a);
                }
                out[3] = a + Multiply(out[3], 255 - a);
            }
        }
    }

    void Write(const char* path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P7\nWIDTH " << width << "\nHEIGHT " << height
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            const int a = rgba[i + 3];
            for (int c = 0; c < 3; ++c) {
                out.put(
                    static_cast<char>(a > 0 ? std::min(255, (rgba[i + c] * 255 + a / 2) / a) : 0));
            }
            out.put(static_cast<char>(a));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: map_render_probe <map.tmx> <out.pam>\n", stderr);
        return 2;
    }
    platform::headless::Device device;
    ATiledScene scene;
    // Relative names would be looked up in the game's data directory.
    scene.Init(platform::Utf8ToUtf16(std::filesystem::absolute(argv[1]).string()), false);
    try {
        while (!scene.IsLoaded()) {
            scene.LoadingProgress();
        }
    } catch (const platform::RuntimeError& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
    int width = 0;
    int height = 0;
    for (const auto& layer : scene.layers) {
        for (const auto& drawable : layer->drawables) {
            if (const auto* map = dynamic_cast<const ATileMap*>(drawable.get())) {
                width = std::max(width, map->tileWidth * map->Columns());
                height = std::max(height, map->tileHeight * map->Rows());
            }
        }
    }
    auto camera = std::make_shared<ACamera>();
    camera->Init(width, height);
    camera->SetX(0);
    camera->SetY(0);
    scene.cameras.push_back(camera);
    device.graphics.Reset();
    scene.Render();

    Canvas canvas{width, height, std::vector<int>(static_cast<std::size_t>(width) * height * 4)};
    std::map<std::string, Pixels> textures;
    // A batch may draw from several pictures of one texture page: each quad
    // is painted from its own.
    for (const auto& call : device.graphics.Calls()) {
        for (const Quad& quad : call.quads) {
            if (quad.picture.empty()) {
                // Flat colour: one white texel, which the quad's colour tints.
                const Pixels flat{1, 1, {255, 255, 255, 255}};
                canvas.Paint(quad, flat);
                continue;
            }
            auto found = textures.find(quad.picture);
            if (found == textures.end()) {
                std::string reason;
                const auto bytes = platform::ReadFile(platform::AssetPath(quad.picture), reason,
                                                      platform::kMaxPictureFileBytes);
                auto pixels = bytes ? platform::DecodePicture(*bytes, reason) : std::nullopt;
                if (!pixels) {
                    std::printf("%s: cannot decode (%s)\n", quad.picture.c_str(), reason.c_str());
                    return 1;
                }
                found = textures.emplace(quad.picture, std::move(*pixels)).first;
            }
            canvas.Paint(quad, found->second);
        }
    }
    canvas.Write(argv[2]);
    std::printf("%d x %d, %zu batches\n", width, height, device.graphics.Calls().size());
    return 0;
}
