#pragma once

#include <string>
#include <utility>
#include <vector>

#include "citylayout.h"
#include "files.h"
#include "fonts.h"
#include "image.h"
#include "tilemap.h"
#include "wav.h"

namespace assetgen {

// Everything the game reads from its data directory, in memory.
struct Assets {
    CityLayout layout;
    TiledCity city;
    std::vector<std::pair<std::string, Image>> pictures;  // by file name (.png or .jpg)
    std::vector<BitmapFont> fonts;
    std::vector<std::pair<std::string, Audio>> sounds;  // by file name
};

Assets BuildAssets();

// Every data file as bytes, by file name, in a fixed order.
std::vector<std::pair<std::string, Bytes>> EncodeAssets(const Assets& assets);

// Writes every data file into dir (which must exist).
void WriteAssets(const Assets& assets, const std::string& dir);

}  // namespace assetgen
