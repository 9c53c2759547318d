/*
 * Builds every asset in memory, turns the assets into named files and writes them out. BuildAssets
 * lays out and checks the city, paints it and cuts it into tiles, then gathers the pictures, fonts
 * and sounds. EncodeAssets maps that Assets value to file bytes by name, and WriteAssets writes
 * each of those under a directory.
 */
#include "generate.h"

#include <stdexcept>

#include "cityart.h"
#include "icon.h"
#include "people.h"
#include "sounds.h"
#include "ui.h"

namespace assetgen {

Assets BuildAssets() {
    Assets a;
    a.layout = MakeCityLayout();
    // Generation stops here, before any painting, if some walkable cell cannot be reached.
    if (!FreeCellsConnected(a.layout)) {
        throw std::runtime_error("the city has walkable cells that cannot be reached");
    }
    a.city = CutIntoTiles(a.layout, PaintCity(a.layout));
    // This name matches the tileset source that EncodeAssets passes to WriteTmx for crimecity.tmx,
    // so the map finds its picture.
    a.pictures.emplace_back("tileset_1.png", a.city.tileset);
    for (auto& sheet : MakePeopleSheets()) {
        a.pictures.push_back(std::move(sheet));
    }
    a.fonts = {MakeDefaultFont(), MakeClockFont(), MakeScoreFont()};
    for (auto& picture : MakeGamePictures()) {
        a.pictures.push_back(std::move(picture));
    }
    // The screen pictures take the first font, the default one, so the fonts have to be built
    // before this call.
    for (auto& picture : MakeScreenPictures(a.fonts[0])) {
        a.pictures.push_back(std::move(picture));
    }
    for (auto& toggle : MakeSoundToggles()) {
        a.pictures.push_back(std::move(toggle));
    }
    for (auto& icon : MakeIcons()) {
        a.pictures.push_back(std::move(icon));
    }
    a.sounds = {{"suspenso.wav", MakeSuspenseLoop()}, {"terror.wav", MakeTerrorSting()},
                {"whistle.wav", MakeWhistle()},       {"loser.wav", MakeLoserTune()},
                {"loselife.wav", MakeLoseLifeBuzz()}, {"aftermath.wav", MakeAftermathLoop()}};
    return a;
}

std::vector<std::pair<std::string, Bytes>> EncodeAssets(const Assets& assets) {
    std::vector<std::pair<std::string, Bytes>> files;
    files.emplace_back("crimecity.tmx", TextBytes(WriteTmx(assets.city, "tileset_1.png")));
    for (const auto& [name, image] : assets.pictures) {
        // A picture is JPEG-encoded at quality 90 only if its name is longer than four characters
        // and ends in ".jpg". Every other picture becomes a PNG.
        bool jpeg = name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
        files.emplace_back(name, jpeg ? EncodeJpeg(image, 90) : EncodePng(image));
    }
    for (const BitmapFont& font : assets.fonts) {
        // Each font produces two files, its description and its atlas, both named after the font.
        files.emplace_back(font.name + ".xml", TextBytes(font.Xml()));
        files.emplace_back(font.name + ".png", EncodePng(font.atlas));
    }
    for (const auto& [name, audio] : assets.sounds) {
        files.emplace_back(name, EncodeWav(audio));
    }
    return files;
}

void WriteAssets(const Assets& assets, const std::string& dir) {
    for (const auto& [name, bytes] : EncodeAssets(assets)) {
        WriteFile(dir + "/" + name, bytes);
    }
}

}  // namespace assetgen
