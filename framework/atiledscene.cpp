#include "framework/atiledscene.h"

#include <algorithm>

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
    loadObjects = withObjects;
    objectGroupNames.clear();
    nextObjectGroup = 0;
    objectGroups = nullptr;
    tileSet = nullptr;
    loaded = false;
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
    const int progress = std::min(loadStep * 100 / (layerCount + 4), 100);
    ++loadStep;
    return progress;
}

void ATiledScene::LoadStep() {
    if (loadStep == 0) {
        return;  // the first frame shows the loading screen before any work
    }
    if (loadStep == 1) {
        std::string reason;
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
        mapDocument = std::make_unique<MapDocument>(mapText);
        layerNames = GetLayerNames(*mapDocument);
        layerCount = static_cast<int>(layerNames.size());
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
        // Files the map names are found beside it.
        const std::u16string directory = mapPath.substr(0, mapPath.rfind(u'/') + 1);
        tileSet = LoadTileSet(*mapDocument, u"", directory, -1, -1);
        return;
    }
    if (nextLayer < layerCount) {
        auto layer = std::make_shared<ALayer>();
        layer->Init();
        // The names come from the same text, so every one is found.
        auto map = CreateATileMapFromTiled(*mapDocument, tileSet, layerNames[nextLayer]);
        layer->name = u"layer_" + map->name;
        layer->drawables.push_back(map);
        layers.push_back(layer);
        ++nextLayer;
        return;
    }
    if (nextObjectGroup < static_cast<int>(objectGroupNames.size())) {
        const std::u16string& group = objectGroupNames[nextObjectGroup];
        (*objectGroups)[group] = GetObjects(*mapDocument, group, u"");
        ++nextObjectGroup;
        return;
    }
    loaded = true;
    mapDocument = nullptr;  // everything is built from it
}
