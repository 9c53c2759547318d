/*
 * Exercises the Tiled scene loader on map files written into a fresh temporary folder for each
 * test. Init takes the map path and whether object groups are wanted, but reads nothing. Each
 * LoadingProgress call then performs one step of the load and returns a percentage, and IsLoaded
 * reports when the steps are done, so every test drives the scene by calling LoadingProgress in a
 * loop. The tests check the step count and the numbers returned, the layers and tile maps built,
 * covered cells, and object groups. They also check the error text for maps that cannot be loaded,
 * and that the parsed document is released after loading.
 */
#include "framework/atiledscene.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "framework/apolygon.h"
#include "framework/atilemap.h"
#include "headless_test.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

class TiledSceneTest : public HeadlessTest {
  protected:
    // The folder name joins the run's random seed and the test's name, so tests never share map
    // files; the destructor deletes the folder with everything written into it.
    TiledSceneTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("tiledscene_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(dir_);
        // Maps name tiles.png relative to themselves, so the 96 x 48 picture, two 48-pixel tiles,
        // is registered at that path inside the folder.
        device.graphics.AddImage((dir_ / "tiles.png").string(), 96, 48);
    }
    ~TiledSceneTest() override { std::filesystem::remove_all(dir_); }

    // Writes a map of 2 x 1 cells with the named layers and object groups.
    std::u16string Write(const std::vector<std::string>& layers,
                         const std::vector<std::string>& groups = {}) {
        std::ofstream out(dir_ / "city.tmx");
        // Tile ids in each layer count from firstgid 1, so the cells 1,2 written below are tiles 0
        // and 1 of the set.
        out << "<map tilewidth=\"48\" tileheight=\"48\"><tileset firstgid=\"1\">"
               "<image source=\"tiles.png\"/></tileset>";
        for (const auto& name : layers) {
            out << "<layer name=\"" << name
                << "\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer>";
        }
        for (const auto& name : groups) {
            // The one object spans x 1 to 5 and y 2 to 8.
            out << "<objectgroup name=\"" << name
                << "\"><object x=\"1\" y=\"2\" width=\"4\" height=\"6\"/></objectgroup>";
        }
        out << "</map>";
        return platform::Utf8ToUtf16((dir_ / "city.tmx").string());
    }

    std::filesystem::path dir_;
};

TEST_F(TiledSceneTest, LoadsOneStepPerCallWithTheProgressNumbers) {
    // The numbers match step * 100 / (layers + 4) in integers: 5 layers take 9 steps, so step 3
    // reports 300 / 9 = 33, and no layers take 4 steps of 25.
    const struct {
        std::vector<std::string> layers;
        std::vector<int> progress;
    } cases[] = {
        {{"a", "b", "c", "d", "e"}, {0, 11, 22, 33, 44, 55, 66, 77, 88, 100, 100}},
        {{"Suelo"}, {0, 20, 40, 60, 80, 100, 100}},
        {{}, {0, 25, 50, 75, 100, 100}},
    };
    for (const auto& c : cases) {
        ATiledScene scene;
        scene.Init(Write(c.layers), false);
        std::vector<int> progress;
        std::size_t loadedAt = 0;
        // The loop runs a fixed number of calls, two past the load's end, to show that calls after
        // loading keep returning 100.
        while (progress.size() < c.progress.size()) {
            progress.push_back(scene.LoadingProgress());
            if (progress.size() == 1) {
                EXPECT_TRUE(scene.mapText.empty()) << "the first call reads nothing";
            }
            // A loadedAt of 0 means not yet seen; that works because the first call never finishes
            // the load.
            if (scene.IsLoaded() && loadedAt == 0) {
                loadedAt = progress.size() - 1;
            }
        }
        // Loading ends during the last call below 100.
        EXPECT_EQ(loadedAt, c.progress.size() - 3);
        EXPECT_EQ(progress, c.progress);
        EXPECT_TRUE(scene.IsLoaded());
        EXPECT_EQ(scene.loadStep, static_cast<int>(c.layers.size()) + 4);
        EXPECT_EQ(scene.layers.size(), c.layers.size());
    }
}

TEST_F(TiledSceneTest, BuildsALayerPerTileLayerInFileOrder) {
    ATiledScene scene;
    scene.Init(Write({"Suelo", "Colisiones", "Objetos"}), false);
    while (!scene.IsLoaded()) {
        scene.LoadingProgress();
    }
    ASSERT_EQ(scene.layers.size(), 3u);
    // Each scene layer takes the tile layer's name with a layer_ prefix, while FindDrawable finds
    // the tile map under the bare name.
    EXPECT_EQ(scene.layers[0]->name, u"layer_Suelo");
    EXPECT_EQ(scene.layers[2]->name, u"layer_Objetos");
    EXPECT_EQ(scene.GetLayer(u"layer_Colisiones"), scene.layers[1]);
    auto map = std::dynamic_pointer_cast<ATileMap>(scene.FindDrawable(u"Colisiones"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->tileSet, scene.tileSet);
    // The ids 1 and 2, less firstgid 1.
    EXPECT_EQ(map->tiles, (std::vector<int>{0, 1}));
    // Init was told not to load object groups, so none are kept.
    EXPECT_EQ(scene.objectGroups, nullptr);
}

TEST_F(TiledSceneTest, LayersOfTheSameNameEachDrawTheirOwnCells) {
    // Two layers share the name Roofs, so their maps are reached by position in layers.
    std::ofstream(dir_ / "twice.tmx")
        << "<map tilewidth=\"48\" tileheight=\"48\"><tileset firstgid=\"1\">"
           "<image source=\"tiles.png\"/></tileset>"
           "<layer name=\"Roofs\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,0</data>"
           "</layer><layer name=\"Roofs\" width=\"2\" height=\"1\">"
           "<data encoding=\"csv\">0,2</data></layer></map>";
    ATiledScene scene;
    scene.Init(platform::Utf8ToUtf16((dir_ / "twice.tmx").string()), false);
    while (!scene.IsLoaded()) {
        scene.LoadingProgress();
    }
    ASSERT_EQ(scene.layers.size(), 2u);
    const auto cells = [&](int i) {
        return std::dynamic_pointer_cast<ATileMap>(scene.layers[i]->drawables[0])->tiles;
    };
    // An id of 0 marks an empty cell, not a tile.
    EXPECT_EQ(cells(0), (std::vector<int>{0, ATileMap::kEmpty}));
    EXPECT_EQ(cells(1), (std::vector<int>{ATileMap::kEmpty, 1}));
}

TEST_F(TiledSceneTest, TheCellsUnderOpaqueTilesOfLaterLayersAreCoveredOnceLoaded) {
    // The picture is registered again with the extra true argument, and the covering checked below
    // depends on it.
    device.graphics.AddImage((dir_ / "tiles.png").string(), 96, 48, true);
    ATiledScene scene;
    scene.Init(Write({"Suelo", "Objetos"}), false);
    while (!scene.IsLoaded()) {
        scene.LoadingProgress();
    }
    const auto map = [&](int i) {
        return std::dynamic_pointer_cast<ATileMap>(scene.layers[i]->drawables[0]);
    };
    // Both Suelo cells lie under Objetos tiles, so both are marked hidden; the top layer has
    // nothing above it and keeps an empty list.
    EXPECT_EQ(map(0)->hiddenCells, (std::vector<bool>{true, true}));
    EXPECT_TRUE(map(1)->hiddenCells.empty());
}

TEST_F(TiledSceneTest, LoadsObjectGroupsOnlyWhenAsked) {
    ATiledScene scene;
    scene.Init(Write({"Suelo"}, {"zones", "doors"}), true);
    std::vector<int> progress;
    while (!scene.IsLoaded()) {
        progress.push_back(scene.LoadingProgress());
    }
    // The raw number reaches 100 before the groups are done.
    EXPECT_EQ(progress, (std::vector<int>{0, 20, 40, 60, 80, 100, 100}));
    ASSERT_TRUE(scene.objectGroups);
    ASSERT_EQ(scene.objectGroups->size(), 2u);
    const auto& zones = scene.objectGroups->at(u"zones");
    ASSERT_EQ(zones.size(), 1u);
    // An object's x is its centre: left edge 1 plus half its width of 4 gives 3.
    EXPECT_EQ(zones[0]->x, 3);
}

TEST_F(TiledSceneTest, AMapThatCannotBeLoadedIsAnErrorNamingIt) {
    // Drives one load to its end and returns the error text, or loaded when nothing is thrown.
    const auto loadAll = [](const std::u16string& path) -> std::string {
        ATiledScene scene;
        scene.Init(path, false);
        try {
            while (!scene.IsLoaded()) {
                scene.LoadingProgress();
            }
        } catch (const platform::RuntimeError& error) {
            return error.what();
        }
        return "loaded";
    };
    // Hex is not among the cell encodings the loader reads.
    std::ofstream(dir_ / "bad.tmx")
        << "<map><tileset firstgid=\"1\"><image source=\"tiles.png\"/></tileset>"
           "<layer name=\"x\" width=\"1\" height=\"1\"><data encoding=\"hex\">1</data></layer>"
           "</map>";
    // A named pipe at a map path must be turned away with its own message.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.tmx").c_str(), 0600), 0);
    std::ofstream(dir_ / "empty.tmx");
    // One byte over the size limit. The file is then renamed so that city.tmx can be written again
    // below.
    std::filesystem::resize_file(Write({"a"}), kMaxMapBytes + 1);
    std::filesystem::rename(dir_ / "city.tmx", dir_ / "huge.tmx");
    // One more tile layer than the 256 a map may have.
    std::vector<std::string> layers(257, "a");
    Write(layers);
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {"absent.tmx", "the map cannot be read (no such file or directory)"},
        {"pipe.tmx", "the map cannot be read (a named pipe, not a file)"},
        {"empty.tmx", "the map is empty"},
        {"huge.tmx", "the map cannot be read (larger than 16777216 bytes)"},
        {"city.tmx", "the map has 257 tile layers, more than the 256 a map may have"},
        {"bad.tmx",
         "layer \"x\": its cells are stored as \"hex\", which is not read; save the map with "
         "the tile layer format CSV, Base64 or XML (Map > Map Properties)"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir_ / c.name).string();
        // Each message starts with the map's path and a colon.
        EXPECT_EQ(loadAll(platform::Utf8ToUtf16(path)), path + ": " + c.error);
    }
    // The path, from wherever it came, cannot write to the terminal.
    EXPECT_EQ(loadAll(u"gone\u001B[2J.tmx"),
              "gone\\x1B[2J.tmx: the map cannot be read (no such file or directory)");
}

// A tile set file and a picture named by an absolute path are found there,
// not in the map's folder.
TEST_F(TiledSceneTest, FilesNamedByAbsolutePathsAreFoundWhereTheyAre) {
    const std::filesystem::path sets = dir_ / "sets";
    std::filesystem::create_directories(sets);
    device.graphics.AddImage((sets / "far.png").string(), 96, 48);
    std::ofstream(sets / "far.tsx") << "<tileset name=\"far\" tilewidth=\"48\" tileheight=\"48\">"
                                       "<image source=\"far.png\"/></tileset>";
    // The map names the tile set file and the image layer's picture by absolute paths, while
    // far.tsx names far.png relative to the sets folder.
    std::ofstream(dir_ / "city.tmx")
        << "<map tilewidth=\"48\" tileheight=\"48\"><tileset firstgid=\"1\" source=\""
        << (sets / "far.tsx").string() << "\"/><layer name=\"a\" width=\"2\" height=\"1\">"
        << "<data encoding=\"csv\">1,2</data></layer><imagelayer name=\"sky\"><image source=\""
        << (sets / "far.png").string() << "\"/></imagelayer></map>";
    ATiledScene scene;
    scene.Init(platform::Utf8ToUtf16((dir_ / "city.tmx").string()), false);
    // Stops at the first 100; without object groups the load has already finished by then, as the
    // first test shows.
    while (scene.LoadingProgress() < 100) {
    }
    scene.Render();
    // Two tile cells and the one image layer picture make three quads.
    EXPECT_EQ(device.graphics.Quads().size(), 3u);
}

TEST_F(TiledSceneTest, KeepsTheParsedMapOnlyWhileLoading) {
    ATiledScene scene;
    scene.Init(Write({"a", "b"}), false);
    // The first call reads nothing, so the parsed document exists only after the second call.
    scene.LoadingProgress();
    scene.LoadingProgress();
    ASSERT_NE(scene.mapDocument, nullptr);
    while (!scene.IsLoaded()) {
        scene.LoadingProgress();
    }
    EXPECT_EQ(scene.layers.size(), 2u);
    // Once the layers are built, the parsed document is dropped.
    EXPECT_EQ(scene.mapDocument, nullptr);
}

}  // namespace
