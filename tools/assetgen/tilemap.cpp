/*
 * Turns the painted city layers into a Tiled map: each layer is cut into tile-sized crops,
 * identical crops share one tile set entry, and each layer keeps a gid per cell. CutIntoTiles
 * fills the tile set picture, tileCount and gids that WriteTmx and the Compose functions read.
 * ComposeLayers redraws from the tile set alone, so a preview shows what the saved map holds.
 */
#include "tilemap.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

class TileSetBuilder {
  public:
    int Add(const Image& tile) {
        // Fully transparent crops get gid 0 and no entry, so empty cells add nothing to the tile
        // set.
        if (tile.IsTransparent()) {
            return 0;
        }
        // Tiles are keyed by their bytes, so a crop equal pixel for pixel to an earlier one reuses
        // its gid; a new one gets one more than its index in tiles_.
        auto [it, added] = index_.try_emplace(tile.Bytes(), static_cast<int>(tiles_.size()) + 1);
        if (added) {
            tiles_.push_back(tile);
        }
        return it->second;
    }

    Image Picture() const {
        int count = static_cast<int>(tiles_.size());
        // Rows rounded up: 17 tiles at 16 columns take 2 rows, the second holding one tile.
        int rows = (count + TiledCity::kColumns - 1) / TiledCity::kColumns;
        Image out(TiledCity::kColumns * kTile, rows * kTile);
        for (int i = 0; i < count; ++i) {
            out.Draw(tiles_[i], (i % TiledCity::kColumns) * kTile,
                     (i / TiledCity::kColumns) * kTile);
        }
        return out;
    }

  private:
    std::map<std::vector<uint8_t>, int> index_;
    std::vector<Image> tiles_;
};

TileLayer Cut(const std::string& name, const Image& picture, const CityLayout& city,
              TileSetBuilder& tiles) {
    TileLayer layer{name, {}};
    for (int y = 0; y < city.rows; ++y) {
        for (int x = 0; x < city.cols; ++x) {
            // Crops are taken row by row at tile grid positions, the order TileLayer's gids
            // follow.
            layer.gids.push_back(tiles.Add(picture.Crop(x * kTile, y * kTile, kTile, kTile)));
        }
    }
    return layer;
}

}  // namespace

TiledCity CutIntoTiles(const CityLayout& city, const CityLayers& layers) {
    TileSetBuilder tiles;
    TiledCity map;
    map.cols = city.cols;
    map.rows = city.rows;
    // All four layers share one builder, so a tile repeated across layers is stored once.
    map.layers.push_back(Cut("Suelo", layers.ground, city, tiles));
    map.layers.push_back(Cut(kBlockingLayer, layers.blocking, city, tiles));
    map.layers.push_back(Cut(kWalkingLayer, layers.walking, city, tiles));
    map.layers.push_back(Cut("Copas", layers.overhead, city, tiles));
    // The blocking layer is the second pushed; emptiness is compared both ways, so a blocked cell
    // painted empty and an open cell painted non-empty both throw, naming the cell as column,row.
    const TileLayer& blocking = map.layers[1];
    for (int i = 0; i < city.cols * city.rows; ++i) {
        if ((blocking.gids[i] != 0) != (city.blocked[i] != 0)) {
            throw std::runtime_error("blocking layer disagrees with the layout at cell " +
                                     std::to_string(i % city.cols) + "," +
                                     std::to_string(i / city.cols));
        }
    }
    map.tileset = tiles.Picture();
    // As Tiled counts them on saving: every whole cell of the picture, the
    // blank ones after the last tile included.
    map.tileCount = (map.tileset.Width() / kTile) * (map.tileset.Height() / kTile);
    return map;
}

std::string WriteTmx(const TiledCity& map, const std::string& tilesetSource) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
        << "renderorder=\"right-down\" width=\"" << map.cols << "\" height=\"" << map.rows
        << "\" tilewidth=\"" << kTile << "\" tileheight=\"" << kTile
        << "\" infinite=\"0\" nextlayerid=\"" << map.layers.size() + 1 << "\" nextobjectid=\"1\">\n"
        << " <tileset firstgid=\"1\" name=\"ciudad\" tilewidth=\"" << kTile << "\" tileheight=\""
        << kTile << "\" tilecount=\"" << map.tileCount << "\" columns=\"" << TiledCity::kColumns
        << "\">\n"
        << "  <image source=\"" << tilesetSource << "\" width=\"" << map.tileset.Width()
        << "\" height=\"" << map.tileset.Height() << "\"/>\n"
        << " </tileset>\n";
    int id = 1;
    for (const TileLayer& layer : map.layers) {
        out << " <layer id=\"" << id++ << "\" name=\"" << layer.name << "\" width=\"" << map.cols
            << "\" height=\"" << map.rows << "\">\n  <data encoding=\"csv\">\n";
        for (int y = 0; y < map.rows; ++y) {
            for (int x = 0; x < map.cols; ++x) {
                out << layer.gids[y * map.cols + x];
                // Commas separate all cells but the very last, so each row but the final one ends
                // in a comma before its newline.
                bool last = (y == map.rows - 1 && x == map.cols - 1);
                if (!last) {
                    out << ',';
                }
            }
            out << '\n';
        }
        out << "</data>\n </layer>\n";
    }
    out << "</map>\n";
    return out.str();
}

Image ComposeMap(const TiledCity& map) {
    // All layers in order, later ones drawn over earlier ones.
    return ComposeLayers(map, 0, map.layers.size());
}

Image ComposeLayers(const TiledCity& map, size_t first, size_t last) {
    Image out(map.cols * kTile, map.rows * kTile);
    for (size_t l = first; l < last; ++l) {
        const TileLayer& layer = map.layers[l];
        for (int i = 0; i < map.cols * map.rows; ++i) {
            int gid = layer.gids[i];
            if (gid == 0) {
                continue;
            }
            // The tile index is gid - 1, found where Picture placed it: column t % kColumns, row t
            // / kColumns.
            int t = gid - 1;
            Image tile = map.tileset.Crop((t % TiledCity::kColumns) * kTile,
                                          (t / TiledCity::kColumns) * kTile, kTile, kTile);
            out.Draw(tile, (i % map.cols) * kTile, (i / map.cols) * kTile);
        }
    }
    return out;
}

}  // namespace assetgen
