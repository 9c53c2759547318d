// A map file as the tiled scene reads it: parsed once, every reader
// operation over it, each tile map built drawn through a camera and merged
// into obstacles. Loader errors of one safe line are fine; crashes, hangs and
// runaway memory are not.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "framework/acamera.h"
#include "framework/aimagelibrary.h"
#include "framework/alayer.h"
#include "framework/mapfilereader.h"
#include "oneline.h"
#include "platform/files.h"
#include "platform/headless/device.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

struct World {
    // The one picture the seeds' tile sets name, so that their maps are built.
    World() {
        camera.Init(800, 430);
        device.graphics.AddImage("tiles.png", 96, 96);
    }
    // Relative names find nothing: the fuzzer never reads the game's data.
    platform::headless::Device device{
        "headless.state", std::filesystem::temp_directory_path() / "fuzz_mapreader_none"};
    ACamera camera;
};

void Exercise(const std::u16string& text, World& world) {
    const MapDocument document(text);
    auto tileSet = LoadTileSet(document, u"", -1, -1);
    if (!tileSet) {
        tileSet = std::make_shared<ATextureAtlas>(u"tiles.png", 16, 16, 0, 0);
    }
    const std::vector<std::u16string> names = GetLayerNames(document);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The game builds layers by place; the first of each name by name too.
        auto map = i % 2 == 0 ? CreateATileMapFromTiledLayer(document, tileSet, static_cast<int>(i))
                              : CreateATileMapFromTiled(document, tileSet, names[i]);
        if (!map) {
            continue;
        }
        map->Render(&world.camera);
        map->Render(nullptr);
        ALayer layer;
        layer.Init();
        map->AddCollisionRectangles(layer);
    }
    for (const TiledPictureLayer& layer : GetPictureLayers(document)) {
        if (layer.tileObjects) {
            layer.tileObjects->Render(&world.camera);
        }
    }
    for (const std::u16string& group : GetObjectGroupNames(document)) {
        GetObjects(document, group, u"");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::u16string text = platform::DecodeText({reinterpret_cast<const char*>(data), size});
    try {
        Exercise(text, world);
    } catch (const platform::RuntimeError& error) {
        // A map the game cannot read stops it with one line; that is the contract.
        if (!fuzz::IsOneSafeLine(error.what())) {
            __builtin_trap();
        }
    }
    world.device.graphics.Reset();
    world.device.graphics.ForgetLoads();
    ResetImageLibrary();
    return 0;
}
