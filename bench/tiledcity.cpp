/*
 * Builds larger maps from the shipped city file by pulling out its tile set element and each CSV
 * tile layer with regular expressions, then writing a new map in which every layer reads its
 * source cells through two index lists, one for columns and one for rows. Places makes those
 * lists, either repeating the whole side or repeating only the inside between one copy of each
 * wall. Write applies the same lists to every layer, so the layers stay aligned. The map and a
 * copy of the tile set picture go into a directory under the temporary directory, overwritten on
 * each call.
 */
#include "tiledcity.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The shipped city's wall: three cells thick on every side.
constexpr int kWall = 3;

// Cells stay as text, so they are written back exactly as read.
struct Layer {
    std::string name;
    std::vector<std::vector<std::string>> rows;
};

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Layer> CsvLayers(const std::string& map) {
    // Only layers whose data element follows straight after the layer tag with csv encoding match;
    // `[^<]*` stops the cells at the closing data tag.
    static const std::regex layer(
        R"re(<layer [^>]*name="([^"]*)"[^>]*>\s*<data encoding="csv">([^<]*)</data>)re");
    std::vector<Layer> layers;
    for (auto it = std::sregex_iterator(map.begin(), map.end(), layer);
         it != std::sregex_iterator(); ++it) {
        Layer parsed{(*it)[1].str(), {}};
        std::istringstream lines((*it)[2].str());
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> cells;
            std::istringstream values(line);
            std::string value;
            while (std::getline(values, value, ',')) {
                // Drops blank pieces, such as the empty one after the comma that ends each row,
                // and rows left empty, such as the blank lines around the data.
                if (value.find_first_not_of(" \r\t") != std::string::npos) {
                    cells.push_back(value);
                }
            }
            if (!cells.empty()) {
                parsed.rows.push_back(std::move(cells));
            }
        }
        layers.push_back(std::move(parsed));
    }
    if (layers.empty()) {
        throw std::runtime_error("the city has no CSV tile layers");
    }
    return layers;
}

// The source index of each place along one side: the whole side `copies`
// times, or (joined) the wall, the inside `copies` times, the wall.
std::vector<int> Places(int size, int copies, bool joined) {
    std::vector<int> places;
    if (!joined) {
        for (int copy = 0; copy < copies; ++copy) {
            for (int i = 0; i < size; ++i) {
                places.push_back(i);
            }
        }
        return places;
    }
    // Example: size 10, copies 2 gives 0,1,2, then 3 to 6 twice, then 7,8,9, which is 14 places,
    // against 20 unjoined; with copies 1 both modes give 0 to 9.
    for (int i = 0; i < kWall; ++i) {
        places.push_back(i);
    }
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = kWall; i < size - kWall; ++i) {
            places.push_back(i);
        }
    }
    for (int i = size - kWall; i < size; ++i) {
        places.push_back(i);
    }
    return places;
}

std::filesystem::path Write(const std::filesystem::path& dataDirectory, int across, int down,
                            bool joined) {
    const std::string city = ReadText(dataDirectory / "crimecity.tmx");
    const std::vector<Layer> layers = CsvLayers(city);
    // The width comes from the first row of the first layer and the height from its row count, and
    // both lists are used for every layer.
    const auto columns =
        Places(static_cast<int>(layers.front().rows.front().size()), across, joined);
    const auto rows = Places(static_cast<int>(layers.front().rows.size()), down, joined);
    const std::string size = "width=\"" + std::to_string(columns.size()) + "\" height=\"" +
                             std::to_string(rows.size()) + "\"";

    // Non-greedy, with `[\s\S]` to cross lines, so it takes the first tile set only, copied
    // verbatim.
    static const std::regex tileset(R"re(<tileset[\s\S]*?</tileset>)re");
    std::smatch found;
    if (!std::regex_search(city, found, tileset)) {
        throw std::runtime_error("the city has no tile set");
    }
    std::ostringstream map;
    map << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" " << size
        << " tilewidth=\"48\" tileheight=\"48\" infinite=\"0\">\n " << found.str() << "\n";
    // Layer ids are renumbered from 1 in source order.
    int id = 1;
    for (const Layer& layer : layers) {
        map << " <layer id=\"" << id++ << "\" name=\"" << layer.name << "\" " << size
            << ">\n  <data encoding=\"csv\">\n";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto& source = layer.rows[static_cast<std::size_t>(rows[r])];
            for (std::size_t c = 0; c < columns.size(); ++c) {
                map << source[static_cast<std::size_t>(columns[c])];
                // Every cell but the very last of the layer is followed by a comma, as in the
                // source CSV.
                if (c + 1 < columns.size() || r + 1 < rows.size()) {
                    map << ',';
                }
            }
            map << '\n';
        }
        map << "</data>\n </layer>\n";
    }
    map << "</map>\n";

    // The name holds the mode and counts, so Copies and Joined of the same size write to different
    // places and a repeated call reuses its own.
    const auto directory = std::filesystem::temp_directory_path() /
                           ("brackenfold-bench-" + std::string(joined ? "joined-" : "copies-") +
                            std::to_string(across) + "x" + std::to_string(down));
    std::filesystem::create_directories(directory);
    std::filesystem::copy_file(dataDirectory / "tileset_1.png", directory / "tileset_1.png",
                               std::filesystem::copy_options::overwrite_existing);
    const auto file = directory / "city.tmx";
    std::ofstream(file, std::ios::binary) << map.str();
    return file;
}

}  // namespace

std::filesystem::path TiledCity::Copies(const std::filesystem::path& dataDirectory, int across,
                                        int down) {
    return Write(dataDirectory, across, down, false);
}

std::filesystem::path TiledCity::Joined(const std::filesystem::path& dataDirectory, int across,
                                        int down) {
    return Write(dataDirectory, across, down, true);
}
