#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/aobject2d.h"
#include "framework/ascene.h"
#include "framework/atextureatlas.h"
#include "framework/mapfilereader.h"
#include "framework/tilecover.h"

// A scene built from a Tiled map file, one loading step per drawn frame: each
// tile layer of the file becomes a layer named "layer_" + its name holding
// one tile map, each image layer one holding its picture and each object
// layer with tiles one holding them, in file order (the first at the back).
class ATiledScene : public AScene {
  public:
    int LoadingProgress() override;
    // The cover of the maps refreshed, then as every scene.
    void Render() override;
    virtual bool IsLoaded() const { return loaded; }

    // Reads nothing yet; `loadObjects` also keeps the shapes of every object group.
    void Init(const std::u16string& path, bool loadObjects);

    int loadStep = 0;
    int layerCount = 1;
    std::u16string mapPath;
    std::u16string mapText;
    // mapText parsed, from step 1 until loading is done.
    std::unique_ptr<MapDocument> mapDocument;
    std::vector<std::u16string> layerNames;
    int nextLayer = 0;
    // Placed among the tile layers once those are built.
    std::vector<TiledPictureLayer> pictureLayers;
    bool pictureLayersPlaced = false;
    bool loadObjects = false;
    std::vector<std::u16string> objectGroupNames;
    int nextObjectGroup = 0;
    std::shared_ptr<std::map<std::u16string, std::vector<std::shared_ptr<AObject2d>>>> objectGroups;
    std::shared_ptr<ATextureAtlas> tileSet;
    bool loaded = false;

  private:
    void LoadStep();

    // Cells under opaque tiles of the layers above are not drawn.
    TileCover cover_;
    std::u16string MapDirectory() const;
};
