/*
 * Checks the generated city map. The suite parses crimecity.tmx once with pugixml into a shared
 * Map. While parsing, it asserts the format the tests rely on: orthogonal, one embedded tile set
 * without spacing or margin, and CSV layers without compression. Blocked treats the layer named
 * Colisiones as walls and everything off the grid as blocked; the tests use it for the border,
 * flood-fill connectivity and the villain's reach. The last test renders the map with Tiled's
 * tmxrasterizer and compares the result with a composite built from the tile set and layers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <queue>
#include <sstream>

#include "support.h"

namespace {

using assetgen_test::GeneratedDir;
using assetgen_test::LoadPicture;
using assetgen_test::Picture;

// gids holds one tile id per cell, row by row. 0 is an empty cell, and id g draws tile g - 1 of
// the tile set, since firstgid is 1.
struct Layer {
    std::string name;
    std::vector<int> gids;
};

struct Map {
    int cols = 0, rows = 0, tileWidth = 0, tileHeight = 0;
    int firstGid = 0, tileCount = 0, columns = 0;
    std::string imageSource;
    std::vector<Layer> layers;

    // Returns the first layer with that name, or nullptr when none matches.
    const Layer* Find(const std::string& name) const {
        for (const Layer& l : layers) {
            if (l.name == name) {
                return &l;
            }
        }
        return nullptr;
    }
};

class CityMap : public ::testing::Test {
  protected:
    // Runs once before the suite's tests. Every test reads the same map_, which TearDownTestSuite
    // deletes.
    static void SetUpTestSuite() {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_file((GeneratedDir() / "crimecity.tmx").c_str());
        ASSERT_TRUE(parsed) << parsed.description();
        pugi::xml_node root = doc.child("map");
        map_ = new Map;
        EXPECT_STREQ(root.attribute("orientation").as_string(), "orthogonal");
        map_->cols = root.attribute("width").as_int();
        map_->rows = root.attribute("height").as_int();
        map_->tileWidth = root.attribute("tilewidth").as_int();
        map_->tileHeight = root.attribute("tileheight").as_int();
        auto tilesets = root.children("tileset");
        ASSERT_EQ(std::distance(tilesets.begin(), tilesets.end()), 1);
        pugi::xml_node tileset = root.child("tileset");
        map_->firstGid = tileset.attribute("firstgid").as_int();
        map_->tileCount = tileset.attribute("tilecount").as_int();
        map_->columns = tileset.attribute("columns").as_int();
        EXPECT_EQ(tileset.attribute("spacing").as_int(), 0);
        EXPECT_EQ(tileset.attribute("margin").as_int(), 0);
        EXPECT_FALSE(tileset.attribute("source")) << "the tile set must be embedded";
        map_->imageSource = tileset.child("image").attribute("source").as_string();
        for (pugi::xml_node layer : root.children("layer")) {
            EXPECT_EQ(layer.attribute("width").as_int(), map_->cols);
            EXPECT_EQ(layer.attribute("height").as_int(), map_->rows);
            pugi::xml_node data = layer.child("data");
            EXPECT_STREQ(data.attribute("encoding").as_string(), "csv");
            EXPECT_FALSE(data.attribute("compression"));
            Layer l{layer.attribute("name").as_string(), {}};
            std::stringstream cells(data.text().as_string());
            // Each CSV field becomes a gid; std::stoi skips the newlines and spaces that lead a
            // field.
            for (std::string cell; std::getline(cells, cell, ',');) {
                l.gids.push_back(std::stoi(cell));
            }
            map_->layers.push_back(std::move(l));
        }
    }
    static void TearDownTestSuite() { delete map_; }

    // Cells outside the grid count as blocked, so neighbour lookups at the edge need no bounds
    // check of their own. Inside the grid, a cell is blocked when its Colisiones gid is non-zero.
    bool Blocked(int x, int y) const {
        const Layer* blocking = map_->Find("Colisiones");
        return x < 0 || y < 0 || x >= map_->cols || y >= map_->rows ||
               blocking->gids[y * map_->cols + x] != 0;
    }

    static Map* map_;
};

Map* CityMap::map_ = nullptr;

TEST_F(CityMap, UsesOneEmbeddedTileSetOf48PixelTiles) {
    EXPECT_EQ(map_->tileWidth, 48);
    EXPECT_EQ(map_->tileHeight, 48);
    EXPECT_EQ(map_->firstGid, 1);
    EXPECT_EQ(map_->imageSource, "tileset_1.png");
    Picture tiles = LoadPicture(GeneratedDir() / map_->imageSource);
    EXPECT_EQ(tiles.width, map_->columns * 48);
    EXPECT_EQ(tiles.height % 48, 0);
    // The tile set picture must have room for tilecount tiles of 48 px.
    EXPECT_LE(map_->tileCount, map_->columns * tiles.height / 48);
    for (const Layer& layer : map_->layers) {
        ASSERT_EQ(layer.gids.size(), static_cast<size_t>(map_->cols * map_->rows)) << layer.name;
        for (int gid : layer.gids) {
            ASSERT_GE(gid, 0);
            ASSERT_LE(gid, map_->tileCount) << layer.name;
        }
    }
}

TEST_F(CityMap, HasTheGroundUnderEverythingAndTheTwoLayersTheGameNeeds) {
    ASSERT_GE(map_->layers.size(), 3u);
    for (int gid : map_->layers[0].gids) {
        ASSERT_NE(gid, 0) << "the first layer has a hole";
    }
    int blocking = -1, walking = -1;
    for (size_t i = 0; i < map_->layers.size(); ++i) {
        // Keeps the index of the last layer with each name, with -1 meaning not found. The
        // collision layer must come before Objetos.
        blocking = map_->layers[i].name == "Colisiones" ? static_cast<int>(i) : blocking;
        walking = map_->layers[i].name == "Objetos" ? static_cast<int>(i) : walking;
    }
    ASSERT_GE(blocking, 0);
    ASSERT_GE(walking, 0);
    EXPECT_LT(blocking, walking);
}

TEST_F(CityMap, BorderIsBlocked) {
    for (int x = 0; x < map_->cols; ++x) {
        EXPECT_TRUE(Blocked(x, 0) && Blocked(x, map_->rows - 1)) << "column " << x;
    }
    for (int y = 0; y < map_->rows; ++y) {
        EXPECT_TRUE(Blocked(0, y) && Blocked(map_->cols - 1, y)) << "row " << y;
    }
}

// Nobody may be placed where they can never leave.
TEST_F(CityMap, AllFreeCellsAreConnectedAndThereAreSeveralHundred) {
    std::vector<int> free;
    // Cell index i is row-major: column i % cols, row i / cols.
    for (int i = 0; i < map_->cols * map_->rows; ++i) {
        if (!Blocked(i % map_->cols, i / map_->cols)) {
            free.push_back(i);
        }
    }
    ASSERT_GE(free.size(), 300u);
    std::vector<bool> seen(map_->cols * map_->rows, false);
    std::queue<int> open;
    // Breadth-first flood fill over four-neighbour steps from the first free cell. The map passes
    // when the fill reaches as many cells as are free.
    open.push(free[0]);
    seen[free[0]] = true;
    size_t reached = 0;
    while (!open.empty()) {
        int i = open.front();
        open.pop();
        ++reached;
        int x = i % map_->cols, y = i / map_->cols;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int n = (y + dy) * map_->cols + x + dx;
            // Blocked is tested first, so n, which can be out of range beside the edge, indexes
            // seen only for an in-grid cell.
            if (!Blocked(x + dx, y + dy) && !seen[n]) {
                seen[n] = true;
                open.push(n);
            }
        }
    }
    EXPECT_EQ(reached, free.size());
}

// The villain looks for victims at least 600 px away and strikes out of the 800 x 430 view.
TEST_F(CityMap, FromEveryFreeCellSomeoneCanBeFarAndOutOfView) {
    std::vector<std::pair<int, int>> free;
    for (int y = 0; y < map_->rows; ++y) {
        for (int x = 0; x < map_->cols; ++x) {
            if (!Blocked(x, y)) {
                // Positions are cell centres in pixels: column 2, row 3 gives (120, 168).
                free.emplace_back(x * 48 + 24, y * 48 + 24);
            }
        }
    }
    for (auto [x, y] : free) {
        int far = 0;
        for (auto [u, v] : free) {
            // A cell counts when it is at least 600 px away by Manhattan distance and also outside
            // a box of half the view plus margins: more than 420 px sideways or more than 245 px
            // vertically.
            bool distant = std::abs(u - x) + std::abs(v - y) >= 600;
            bool unseen = std::abs(u - x) > 400 + 20 || std::abs(v - y) > 215 + 30;
            far += distant && unseen;
        }
        ASSERT_GE(far, 52) << "cell at " << x << "," << y;
    }
}

// Tiled's own renderer draws the map as our tiles and layers say.
TEST_F(CityMap, TiledRasterizerRendersIt) {
    // A folder of this run's own: other runs of the tests may share the machine.
    std::string folder =
        (std::filesystem::temp_directory_path() / "brackenfold-city-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string's own writable buffer is passed.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // The destructor removes the folder on every way out of the test, including the early return
    // of a failed ASSERT.
    const struct Removed {
        std::filesystem::path path;
        ~Removed() { std::filesystem::remove_all(path); }
    } scratch{folder};
    const std::filesystem::path out = scratch.path / "city.png";
    // The offscreen Qt platform lets the tool run without a display. Its output is discarded and
    // only the exit status is checked.
    std::string command = "QT_QPA_PLATFORM=offscreen tmxrasterizer --no-smoothing '" +
                          (GeneratedDir() / "crimecity.tmx").string() + "' '" + out.string() +
                          "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Picture rendered = LoadPicture(out);
    ASSERT_EQ(rendered.width, map_->cols * 48);
    ASSERT_EQ(rendered.height, map_->rows * 48);

    Picture tiles = LoadPicture(GeneratedDir() / map_->imageSource);
    // Holds the expected colour, three doubles per pixel. It starts black and is composited layer
    // by layer in file order.
    std::vector<double> expected(static_cast<size_t>(rendered.width) * rendered.height * 3, 0.0);
    for (const Layer& layer : map_->layers) {
        for (int i = 0; i < map_->cols * map_->rows; ++i) {
            int t = layer.gids[i] - 1;
            // t < 0 means gid 0, so the whole empty cell is skipped.
            for (int y = 0; t >= 0 && y < 48; ++y) {
                for (int x = 0; x < 48; ++x) {
                    // Tile t is at column t % columns, row t / columns of the tile set.
                    auto c = tiles.At((t % map_->columns) * 48 + x, (t / map_->columns) * 48 + y);
                    double a = c.a / 255.0;
                    size_t at = ((static_cast<size_t>(i / map_->cols) * 48 + y) * rendered.width +
                                 (i % map_->cols) * 48 + x) *
                                3;
                    // Source-over blending of the tile pixel by its alpha.
                    expected[at] = expected[at] * (1 - a) + c.r * a;
                    expected[at + 1] = expected[at + 1] * (1 - a) + c.g * a;
                    expected[at + 2] = expected[at + 2] * (1 - a) + c.b * a;
                }
            }
        }
    }
    double total = 0;
    for (int y = 0; y < rendered.height; ++y) {
        for (int x = 0; x < rendered.width; ++x) {
            auto c = rendered.At(x, y);
            size_t at = (static_cast<size_t>(y) * rendered.width + x) * 3;
            total += std::abs(c.r - expected[at]) + std::abs(c.g - expected[at + 1]) +
                     std::abs(c.b - expected[at + 2]);
        }
    }
    // Requires a mean absolute difference per channel under 2 out of 255. This allows rounding
    // differences while misplaced tiles still fail.
    EXPECT_LT(total / (3.0 * rendered.width * rendered.height), 2.0);
}

}  // namespace
