/*
 * Helpers shared by the asset-generator tests. They locate the generated and committed data
 * directories, list the data file names, read files as bytes or text, and decode images to RGBA.
 * GeneratedDir writes the assets only when the output directory has no map file. Any test can
 * therefore call it first, and later calls reuse what is on disk. LoadPicture fills a Picture with
 * row-major pixels of four bytes each, which is the layout Picture::At indexes.
 */
#include "support.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "generate.h"

namespace assetgen_test {

// ASSETGEN_OUTPUT comes from the build. crimecity.tmx stands in for the whole set: if it exists,
// nothing is regenerated, even when other files are gone. Directories are created before writing
// so the output path exists.
std::filesystem::path GeneratedDir() {
    std::filesystem::path dir = ASSETGEN_OUTPUT;
    if (!std::filesystem::exists(dir / "crimecity.tmx")) {
        std::filesystem::create_directories(dir);
        assetgen::WriteAssets(assetgen::BuildAssets(), dir.string());
    }
    return dir;
}

// COMMITTED_DATA comes from the build and is returned as given, without checking that it exists.
std::filesystem::path CommittedDir() {
    return COMMITTED_DATA;
}

// A function-local static, built on the first call, so every caller gets the same vector. It holds
// the map, the images, each font's xml and png pair, and last the six sounds that the sound tests
// decode by these names.
const std::vector<std::string>& DataFileNames() {
    static const std::vector<std::string> names = {"crimecity.tmx",
                                                   "tileset_1.png",
                                                   "body1.png",
                                                   "body2.png",
                                                   "body3.png",
                                                   "hat1.png",
                                                   "hat2.png",
                                                   "shirt1.png",
                                                   "shirt2.png",
                                                   "pants1.png",
                                                   "pants2.png",
                                                   "dead.png",
                                                   "life.png",
                                                   "textbox.png",
                                                   "bubbletail.png",
                                                   "victimcard.png",
                                                   "target.png",
                                                   "button.png",
                                                   "button_pressed.png",
                                                   "button_disabled.png",
                                                   "bg.png",
                                                   "loading.jpg",
                                                   "play.png",
                                                   "instructions.png",
                                                   "settings.png",
                                                   "credits.png",
                                                   "instruction.png",
                                                   "victoryscreen.png",
                                                   "gameoverscreen.png",
                                                   "music_on.png",
                                                   "music_off.png",
                                                   "effects_on.png",
                                                   "effects_off.png",
                                                   "icon48.png",
                                                   "icon128.png",
                                                   "icon256.png",
                                                   "twcen.xml",
                                                   "twcen.png",
                                                   "clockfont.xml",
                                                   "clockfont.png",
                                                   "scorefont.xml",
                                                   "scorefont.png",
                                                   "suspenso.wav",
                                                   "terror.wav",
                                                   "whistle.wav",
                                                   "loser.wav",
                                                   "loselife.wav",
                                                   "aftermath.wav"};
    return names;
}

// Reads every byte in binary mode, so newlines are not translated; an empty file gives an empty
// vector. Throws runtime_error naming the path when the file cannot be opened.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same bytes as ReadBytes taken as chars; a failed open throws the same way.
std::string ReadText(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Row-major index (y·width + x)·4: in a 120-wide picture, pixel (2, 1) starts at byte (120 + 2)·4
// = 488. x and y must lie inside the picture. The size_t cast on y keeps the product out of int
// range.
Rgba Picture::At(int x, int y) const {
    const uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Asking stbi_load for 4 components yields RGBA whatever the file holds. The pixels are copied
// into the vector and stb's buffer is freed, so the Picture owns its bytes. A decode failure
// throws runtime_error with the path.
Picture LoadPicture(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        throw std::runtime_error("cannot decode " + path.string());
    }
    Picture p{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return p;
}

}  // namespace assetgen_test
