/*
 * Loads a Tiled map in frame-sized steps through LoadingProgress. Step 0 does nothing. Step 1
 * reads and parses the file and lists its layers, and step 2 loads the tile set. Then one tile
 * layer is built per step, the picture and background layers in one step, one object group per
 * step, and finally the tile cover. Init must run first to reset this state, and Render refreshes
 * the cover before drawing the layers.
 */
#include "framework/atiledscene.h"

#include <algorithm>

#include "framework/aimagelayer.h"
#include "framework/alayer.h"
#include "framework/atilemap.h"
#include "framework/mapfilereader.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

void ATiledScene::Init(const std::u16string& path, bool withObjects) {
    InitScene();
    loadStep = 0;
    layerCount = 1;
    mapPath = path;
    mapText.clear();
    mapDocument = nullptr;
    layerNames.clear();
    nextLayer = 0;
    pictureLayers.clear();
    pictureLayersPlaced = false;
    loadObjects = withObjects;
    objectGroupNames.clear();
    nextObjectGroup = 0;
    objectGroups = nullptr;
    tileSet = nullptr;
    loaded = false;
}

void ATiledScene::Render() {
    cover_.Refresh();
    AScene::Render();
}

int ATiledScene::LoadingProgress() {
    if (loaded) {
        return 100;
    }
    try {
        LoadStep();
    } catch (const platform::RuntimeError& error) {
        // The reader knows what is wrong; only the scene knows which map it is.
        throw platform::RuntimeError(platform::Printable(mapPath) + ": " + error.what());
    }
    // The step count over the tile layers plus four other steps, capped at 100 and read before the
    // increment, so it reports the step just run. With 3 tile layers, step 5 gives 5 * 100 / 7 =
    // 71. Before the map is read, layerCount is 1, so the divisor is 5.
    const int progress = std::min(loadStep * 100 / (layerCount + 4), 100);
    ++loadStep;
    return progress;
}

// With no slash, rfind gives npos and npos + 1 wraps to 0, which leaves an empty directory;
// "maps/a.tmx" gives "maps/".
std::u16string ATiledScene::MapDirectory() const {
    // Files the map names are found beside it.
    return mapPath.substr(0, mapPath.rfind(u'/') + 1);
}

void ATiledScene::LoadStep() {
    if (loadStep == 0) {
        return;  // the first frame shows the loading screen before any work
    }
    if (loadStep == 1) {
        std::string reason;
        // Capped at kMaxMapBytes. A failed read throws with the reader's reason, which
        // LoadingProgress prefixes with the map path.
        const auto bytes = platform::ReadFile(platform::AssetPath(platform::Utf16ToUtf8(mapPath)),
                                              reason, kMaxMapBytes);
        if (!bytes) {
            throw platform::RuntimeError("the map cannot be read (" + reason + ")");
        }
        mapText = platform::DecodeText(*bytes);
        if (mapText.empty()) {
            throw platform::RuntimeError("the map is empty");
        }
        // Parsed once here; every later step reads its part of this.
        mapDocument = std::make_unique<MapDocument>(mapText, MapDirectory());
        layerNames = GetLayerNames(*mapDocument);
        layerCount = static_cast<int>(layerNames.size());
        pictureLayers = GetPictureLayers(*mapDocument);
        nextLayer = 0;
        if (loadObjects) {
            objectGroupNames = GetObjectGroupNames(*mapDocument);
            nextObjectGroup = 0;
            objectGroups = std::make_shared<
                std::map<std::u16string, std::vector<std::shared_ptr<AObject2d>>>>();
        }
        return;
    }
    if (loadStep == 2) {
        tileSet = LoadTileSet(*mapDocument, u"", -1, -1);
        return;
    }
    // One tile layer per call; nextLayer is the file index, so the layers are appended in file
    // order.
    if (nextLayer < layerCount) {
        auto layer = std::make_shared<ALayer>();
        layer->Init();
        // By place rather than name: two layers may share a name, and both draw.
        auto map = CreateATileMapFromTiledLayer(*mapDocument, tileSet, nextLayer);
        layer->name = u"layer_" + map->name;
        layer->drawables.push_back(map);
        layers.push_back(layer);
        ++nextLayer;
        return;
    }
    if (!pictureLayersPlaced) {
        // Each after the tile layers that come before it in the file, and
        // after the picture layers placed before it.
        for (std::size_t i = 0; i < pictureLayers.size(); ++i) {
            const TiledPictureLayer& found = pictureLayers[i];
            std::shared_ptr<ADrawable> picture = found.tileObjects;
            if (!picture) {
                picture = std::make_shared<AImageLayer>(found.picture, found.left, found.top);
            }
            picture->name = found.name;
            picture->alpha = found.opacity;
            TiledBuilder::Tint(found.tint, *picture);
            picture->visible = found.visible;
            auto layer = std::make_shared<ALayer>();
            layer->Init();
            layer->name = u"layer_" + found.name;
            layer->drawables.push_back(picture);
            // Each earlier picture layer shifts the later ones by one. A picture after 2 tile
            // layers and second in the list lands at index 2 + 1 = 3, clamped to the end of the
            // list.
            const auto at = static_cast<std::ptrdiff_t>(
                std::min(static_cast<std::size_t>(found.tileLayersBefore) + i, layers.size()));
            layers.insert(layers.begin() + at, layer);
        }
        // Behind everything of the map.
        if (auto background = GetBackgroundColor(*mapDocument)) {
            auto layer = std::make_shared<ALayer>();
            layer->Init();
            layer->name = u"background";
            layer->drawables.push_back(std::move(background));
            layers.insert(layers.begin(), layer);
        }
        pictureLayersPlaced = true;
    }
    // Reached in the same call as the picture step, so the first object group loads along with the
    // pictures. Without object groups, the cover is built in that call too.
    if (nextObjectGroup < static_cast<int>(objectGroupNames.size())) {
        const std::u16string& group = objectGroupNames[nextObjectGroup];
        (*objectGroups)[group] = GetObjects(*mapDocument, group, u"");
        ++nextObjectGroup;
        return;
    }
    // Built only once every layer is in place, since the cover depends on which layers lie above
    // which.
    cover_.Build(layers);
    loaded = true;
    mapDocument = nullptr;  // everything is built from it
}
