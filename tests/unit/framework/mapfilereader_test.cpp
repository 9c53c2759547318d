/*
 * Tests the map reader, which turns Tiled maps in TMX or JSON into tile maps, tile sets, collision
 * shapes, picture layers and background colours. Map, Layer, Csv and Base64 paste TMX text
 * together; MapReaderTest registers a 192 x 96 tiles.png on the headless device, which cut into
 * 48-pixel cells gives 8 tiles, ids 1 to 8 in a set whose first id is 1. Cells hold the tile index
 * (id minus 1), with id 0 read as ATileMap::kEmpty. Most calls take either the text or a
 * MapDocument parsed once and reused; ErrorOf turns a thrown platform::RuntimeError into its
 * one-line message for exact comparison.
 */
#include "framework/mapfilereader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/aimagelibrary.h"
#include "framework/apolygon.h"
#include "framework/arectangle.h"
#include "framework/atileset.h"
#include "headless_test.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A map of 48-pixel cells with one embedded tile set and the given layers.
std::u16string Map(const std::u16string& layers, const std::u16string& mapAttributes = u"") {
    // The map tag gets no width or height unless mapAttributes supply them; the attributes are
    // pasted straight into the tag, so they must begin with a space.
    return u"<?xml version=\"1.0\"?>\n<map tilewidth=\"48\" tileheight=\"48\"" + mapAttributes +
           u">\n <tileset firstgid=\"1\" name=\"city\">\n  <image source=\"tiles.png\"/>\n"
           u" </tileset>\n" +
           layers + u"</map>\n";
}

std::u16string Layer(const std::u16string& name, const std::u16string& size,
                     const std::u16string& data) {
    // size is pasted raw into the layer tag, so tests can leave it empty or give misspelled or
    // malformed attributes.
    return u" <layer name=\"" + name + u"\" " + size + u">\n  " + data + u"\n </layer>\n";
}

std::u16string Csv(const std::u16string& cells) {
    return u"<data encoding=\"csv\">" + cells + u"</data>";
}

std::u16string Base64(const std::u16string& text, const std::u16string& compression = u"") {
    // The compression attribute is written only when one is given, so the default is plain Base64.
    return u"<data encoding=\"base64\"" +
           (compression.empty() ? u"" : u" compression=\"" + compression + u"\"") + u">" + text +
           u"</data>";
}

class MapReaderTest : public HeadlessTest {
  protected:
    // 192 x 96 pixels in 48-pixel cells is 4 columns by 2 rows, the 8 frames LoadsTheTileSetByName
    // expects.
    MapReaderTest() { device.graphics.AddImage("tiles.png", 192, 96); }

    std::shared_ptr<ATextureAtlas> Atlas() {
        // A new atlas over the registered picture on each call, cut into 48 x 48 cells.
        return std::make_shared<ATextureAtlas>(u"tiles.png", 48, 48, 0, 0);
    }

    // The cells of the first layer of a 2 x 2 map, row by row.
    std::vector<int> Cells(const std::u16string& data,
                           const std::u16string& size = u"width=\"2\" height=\"2\"") {
        // Reads layer "Suelo"; when no map comes back the list {-1} stands in its place, so the
        // expectation's difference shows the failure.
        auto map = CreateATileMapFromTiled(Map(Layer(u"Suelo", size, data)), Atlas(), u"Suelo");
        return map ? map->tiles : std::vector<int>{-1};
    }

    // Only platform::RuntimeError is caught; any other exception escapes and fails the test. A
    // load that returns gives "no error", which no expected message equals.
    static std::string ErrorOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const platform::RuntimeError& error) {
            return error.what();
        }
        return "no error";
    }
};

// Shorthand for the empty cell in the expected lists.
constexpr int E = ATileMap::kEmpty;

// Four characters make three bytes. Whitespace and characters outside the alphabet (the two
// non-ASCII ones in the ninth case) are skipped. Without fill, a trailing group of 3 characters
// gives 2 bytes and of 2 gives 1, while a lone character carries too few bits for a byte. With
// fill but a length not a multiple of four, only the whole groups count; fill alone gives nothing.
TEST_F(MapReaderTest, DecodesBase64) {
    const struct {
        std::u16string text;
        Bytes bytes;
    } cases[] = {
        {u"QUJD", {'A', 'B', 'C'}},
        {u"QUI=", {'A', 'B'}},
        {u"QQ==", {'A'}},
        {u"  QU\n\t  JD\r\n", {'A', 'B', 'C'}},
        // A trailing partial group without fill still gives its whole bytes.
        {u"QUJDQUI", {'A', 'B', 'C', 'A', 'B'}},
        {u"QUJDQQ", {'A', 'B', 'C', 'A'}},
        {u"QUJDQ", {'A', 'B', 'C'}},
        // With fill but not a multiple of four, only the whole groups count.
        {u"QUJDQQ=", {'A', 'B', 'C'}},
        {u"Q\u0151U\u4142JD", {'A', 'B', 'C'}},
        {u"", {}},
        {u"====", {}},
    };
    for (const auto& c : cases) {
        // The message shows the input as UTF-8, since gtest prints no UTF-16.
        EXPECT_EQ(DecodeBase64(c.text), c.bytes) << platform::Utf16ToUtf8(c.text);
    }
}

// Ids become indices by subtracting the first id 1, and 0 is empty: "3,4" gives 2, 3 and then
// empty cells to fill the 2 x 2 grid. Cells past the grid are dropped. Each CSV piece reads its
// leading number: " 2x" is 2, "junk" and "-0" are 0 and so empty, "+3" is 3. A partial trailing
// group of Base64 id bytes leaves the cells after it empty. XML tiles without gid are empty, and a
// fifth tile is dropped.
TEST_F(MapReaderTest, ReadsCellsFromCsvBase64AndXml) {
    const struct {
        const char* what;
        std::u16string data;
        std::vector<int> cells;
    } cases[] = {
        {"csv", Csv(u"0,1,2,0"), {E, 0, 1, E}},
        {"csv with line breaks and a trailing comma", Csv(u"\n0,1,\n2,0,\n"), {E, 0, 1, E}},
        {"csv with fewer cells than the grid", Csv(u"3,4"), {2, 3, E, E}},
        {"csv with more cells than the grid", Csv(u"1,1,1,1,7,7"), {0, 0, 0, 0}},
        {"csv pieces read leniently", Csv(u" 2x, junk,-0,+3"), {1, E, E, 2}},
        {"base64 byte groups", Base64(u"AQAAAAAAAAACAAAAAwAAAA=="), {0, E, 1, 2}},
        {"base64 wrapped and indented",
         Base64(u"\n   AQAAAAAA\n   AAACAAAAAwAAAA==\n  "),
         {0, E, 1, 2}},
        {"base64 with a trailing partial group", Base64(u"AQAAAAI"), {0, E, E, E}},
        {"zlib", Base64(u"eJxjZIAAJiBmZGBoAAAAtACF", u"zlib"), {0, E, 1, 0}},
        {"gzip", Base64(u"H4sIAAAAAAACA2NkgAAmIGZkYGgAAPw58lUQAAAA", u"gzip"), {0, E, 1, 0}},
        {"zstd", Base64(u"KLUv/QRYgQAAAQAAAAIAAAAAAAAAAwAAAFiC3bk=", u"zstd"), {0, 1, E, 2}},
        {"xml tile elements, an empty one and one too many",
         u"<data><tile gid=\"1\"/><tile/><tile gid=\"3\"/><tile gid=\"2\"/><tile gid=\"5\"/>"
         u"</data>",
         {0, E, 2, 1}},
        {"no data at all", u"", {E, E, E, E}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cells(c.data), c.cells) << c.what;
    }
}

// A JSON map is read as its TMX twin: its tile set, its layers by name and
// place, ids as a list or as compressed Base64, what Tiled hides.
TEST_F(MapReaderTest, ReadsTiledJsonMaps) {
    // The text opens with a byte order mark and a space before the brace. The first layer's
    // 2147483650 is 2^31 + 2: id 2 with the top bit as a horizontal flip. Both tile layers are
    // named "a", so they are told apart by index.
    const std::u16string text =
        u"\uFEFF {\"type\": \"map\", \"tilewidth\": 48, \"tileheight\": 48, \"width\": 2, "
        u"\"height\": 2, \"tilesets\": [{\"firstgid\": 1, \"name\": \"city\", \"image\": "
        u"\"tiles.png\", \"tiles\": [{\"id\": 1, \"animation\": [{\"tileid\": 2, \"duration\": "
        u"5}]}]}], \"layers\": [{\"type\": \"tilelayer\", \"name\": \"a\", \"width\": 2, "
        u"\"height\": 2, \"data\": [0, 1, 2147483650, 0], \"visible\": true, \"opacity\": 0.5}, "
        u"{\"type\": \"objectgroup\", \"name\": \"shapes\", \"objects\": [{\"x\": 100, \"y\": 50, "
        u"\"polygon\": [{\"x\": 0, \"y\": 0}, {\"x\": 10, \"y\": 0}, {\"x\": 10, \"y\": 10}]}]}, "
        u"{\"type\": \"tilelayer\", \"name\": \"a\", \"width\": 2, \"height\": 2, \"encoding\": "
        u"\"base64\", \"compression\": \"zlib\", \"data\": \"eJxjZIAAJiBmZGBoAAAAtACF\"}]}";
    const MapDocument map(text);
    EXPECT_EQ(GetLayerNames(map), (std::vector<std::u16string>{u"a", u"a"}));
    // The trailing -1, -1 keep the set's own cell size; other values replace it, as the 24, 32
    // call in LoadsTheTileSetByName shows with its height of 32.
    const auto set = LoadTileSet(map, u"city", -1, -1);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->CellWidth(), 48);
    // Index 1 reaches the second tile layer past the object group between them, so only tile
    // layers are counted.
    const auto first = CreateATileMapFromTiledLayer(map, set, 0);
    EXPECT_EQ(first->tiles, (std::vector<int>{E, 0, 1, E}));
    EXPECT_EQ(first->GetFlips(0, 1), ATileMap::kFlipHorizontal);
    EXPECT_FLOAT_EQ(first->alpha, 0.5f);
    EXPECT_TRUE(first->visible);
    EXPECT_EQ(first->ShownTile(1), 2);  // animated: tile 1 shows tile 2 first
    const auto second = CreateATileMapFromTiledLayer(map, set, 1);
    EXPECT_EQ(second->tiles, (std::vector<int>{0, E, 1, 0}));
    EXPECT_FALSE(second->visible);  // says neither visible nor opacity
    // An empty object name takes every object in the group.
    const auto shapes = GetObjects(map, u"shapes", u"");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<APolygon>(shapes[0]), nullptr);
}

// The top three bits of an id are the flips: 2147483649 is 2^31 + 1 (horizontal, index 0),
// 1073741826 is 2^30 + 2 (vertical, index 1), 536870913 is 2^29 + 1 (diagonal), and 3758096386 is
// 2^31 + 2^30 + 2^29 + 2, all three on index 1. The cells keep only the indices.
TEST_F(MapReaderTest, FlipFlagsBecomeFlipsNotIndices) {
    const std::u16string text = Map(Layer(u"a", u"width=\"4\" height=\"1\"",
                                          Csv(u"2147483649,1073741826,536870913,3758096386")));
    auto map = CreateATileMapFromTiled(text, Atlas(), u"a");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->tiles, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(map->GetFlips(0, 0), ATileMap::kFlipHorizontal);
    EXPECT_EQ(map->GetFlips(1, 0), ATileMap::kFlipVertical);
    EXPECT_EQ(map->GetFlips(2, 0), ATileMap::kFlipDiagonal);
    EXPECT_EQ(map->GetFlips(3, 0),
              ATileMap::kFlipHorizontal | ATileMap::kFlipVertical | ATileMap::kFlipDiagonal);
    // The same zlib data as in ReadsCellsFromCsvBase64AndXml, laid out 4 x 1; the flip on its
    // fourth cell survives decompression.
    auto zlib = CreateATileMapFromTiled(
        Map(Layer(u"z", u"width=\"4\" height=\"1\"", Base64(u"eJxjZIAAJiBmZGBoAAAAtACF", u"zlib"))),
        Atlas(), u"z");
    EXPECT_EQ(zlib->GetFlips(3, 0), ATileMap::kFlipHorizontal);
}

// Sizes read as leniently as CSV pieces: " 3abc" past its space and letters, while a height of -2
// gives 0 rows. The third layer is named empty, and all three names come back in file order.
TEST_F(MapReaderTest, ChoosesLayersByNameAndReadsSizesLeniently) {
    const std::u16string text = Map(Layer(u"Suelo", u"width=\" 3abc\" height=\"1\"", Csv(u"1")) +
                                    Layer(u"Copas", u"width=\"1\" height=\"-2\"", Csv(u"1")) +
                                    Layer(u"", u"width=\"\u0132\" height=\"1\"", Csv(u"1")));
    EXPECT_EQ(GetLayerNames(text), (std::vector<std::u16string>{u"Suelo", u"Copas", u""}));
    // An empty name gives a map of 3 columns of 48 pixels, half width 72 centred on x 0, keeping
    // the empty name asked for.
    auto first = CreateATileMapFromTiled(text, Atlas(), u"");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, u"");
    EXPECT_EQ(first->Columns(), 3);
    EXPECT_EQ(first->position->x, 0);
    EXPECT_EQ(first->position->halfWidth, 72);
    auto named = CreateATileMapFromTiled(text, Atlas(), u"Copas");
    EXPECT_EQ(named->name, u"Copas");
    EXPECT_EQ(named->Rows(), 0);
    // A name no layer has gives no map rather than an error.
    EXPECT_EQ(CreateATileMapFromTiled(text, Atlas(), u"Tejados"), nullptr);
}

TEST_F(MapReaderTest, LoadsTheTileSetByName) {
    // The extra tiledversion attribute on the map does not stop the set from being read.
    const std::u16string text = Map(Layer(u"a", u"", Csv(u"")), u" tiledversion=\"1.8\"");
    auto atlas = LoadTileSet(text, u"", u"", -1, -1);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->CellWidth(), 48);
    // 192 / 48 columns times 96 / 48 rows.
    EXPECT_EQ(atlas->FrameCount(), 8);
    // The atlas shares the picture the image library holds for tiles.png rather than loading
    // another.
    EXPECT_EQ(atlas->image, GetImage(u"tiles.png", 1, 0));
    EXPECT_EQ(LoadTileSet(text, u"city", u"", 24, 32)->CellHeight(), 32);
    // A set name the map lacks gives no atlas rather than an error.
    EXPECT_EQ(LoadTileSet(text, u"town", u"", -1, -1), nullptr);
}

TEST_F(MapReaderTest, ReadsRectanglesAndPolygons) {
    const std::u16string text =
        Map(u" <objectgroup name=\"zones\">\n"
            u"  <object name=\"box\" x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>\n"
            u"  <object name=\"shape\" x=\"100\" y=\"50\"><polygon points=\"0,0 10,0 "
            u"10,10\"/></object>\n"
            u"  <object name=\"box\" x=\"1.5e1\" y=\"-2.5\"/>\n"
            u"  <object x=\"0\" y=\"0\"><polygon points=\"0,0  5 ,x 7,\"/></object>\n"
            u" </objectgroup>\n");
    // Object groups are listed apart from tile layers.
    EXPECT_EQ(GetObjectGroupNames(text), std::vector<std::u16string>{u"zones"});
    const auto all = GetObjects(text, u"zones", u"");
    // Rectangles and polygons come back in file order as shapes that can be cast to their kinds.
    ASSERT_EQ(all.size(), 4u);
    const auto* box = dynamic_cast<const ARectangle*>(all[0].get());
    ASSERT_TRUE(box);
    // x 10, y 20, width 30, height 40 become a centre of (10 + 15, 20 + 20) with half sizes 15 and
    // 20.
    EXPECT_EQ(box->x, 25);
    EXPECT_EQ(box->y, 40);
    EXPECT_EQ(box->halfWidth, 15);
    EXPECT_EQ(box->halfHeight, 20);
    const auto* polygon = dynamic_cast<const APolygon*>(all[1].get());
    ASSERT_TRUE(polygon);
    // The polygon's points are offsets from its x, y: point 1 at (10, 0) reads as (110, 50), while
    // its bounds stay local at 10.
    EXPECT_EQ(polygon->x, 100);
    EXPECT_EQ(polygon->PointX(1), 110);
    EXPECT_EQ(polygon->PointY(1), 50);
    EXPECT_EQ(polygon->maxX, 10);
    EXPECT_EQ(polygon->maxY, 10);
    EXPECT_EQ(polygon->axes.size(), 3u);
    const auto* bare = dynamic_cast<const ARectangle*>(all[2].get());
    // "1.5e1" reads with its exponent as 15; with no size the half sizes are 0.
    EXPECT_EQ(bare->x, 15);
    EXPECT_EQ(bare->y, -2.5);
    EXPECT_EQ(bare->halfWidth, 0);
    // Empty and malformed pieces are vertices at what their numbers read as.
    const auto* odd = dynamic_cast<const APolygon*>(all[3].get());
    ASSERT_TRUE(odd);
    // The points split at each single space into "0,0", "", "5", ",x" and "7,", five vertices, as
    // the counts show.
    EXPECT_EQ(odd->VertexCount(), 5);
    EXPECT_EQ(odd->PointX(2), 5);
    EXPECT_EQ(odd->PointX(4), 7);
    EXPECT_EQ(odd->PointY(4), 0);

    // Only the two objects named "box" match the name given.
    EXPECT_EQ(GetObjects(text, u"zones", u"box").size(), 2u);
    // An object group the map lacks gives no objects, not an error.
    EXPECT_TRUE(GetObjects(text, u"people", u"").empty());
}

TEST_F(MapReaderTest, ReadsAnExternalTileSetWithItsIdsMarginAndSpacing) {
    // A directory per random seed, so runs with different seeds do not write over one another's
    // sets.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("mapreader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir / "sets");
    std::ofstream(dir / "sets" / "desert.tsx")
        << "<tileset name=\"desert\" tilewidth=\"32\" tileheight=\"32\" spacing=\"1\" "
           "margin=\"1\" tilecount=\"48\"><image source=\"desert.png\"/></tileset>";
    // The set has 32-pixel tiles with margin 1 and spacing 1, so 265 pixels fit (265 - 2 + 1) / 33
    // = 8 columns and 199 fit (199 - 2 + 1) / 33 = 6 rows, the 48 tiles named.
    device.graphics.AddImage((dir / "sets" / "desert.png").string(), 265, 199);
    const std::u16string text =
        u"<map tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"5\" "
        u"source=\"sets/desert.tsx\"/>" +
        Layer(u"g", u"width=\"3\" height=\"1\"", Csv(u"5,14,0")) + u"</map>";
    // The directory ends in a slash; the set's path "sets/desert.tsx" is read relative to it.
    const std::u16string directory = platform::Utf8ToUtf16(dir.string() + "/");
    auto atlas = LoadTileSet(text, u"desert", directory, -1, -1);
    auto tileSet = std::dynamic_pointer_cast<ATileSet>(atlas);
    ASSERT_TRUE(tileSet);
    EXPECT_EQ(tileSet->firstGid, 5);
    EXPECT_EQ(tileSet->columns, 8);
    EXPECT_EQ(tileSet->rows, 6);
    // Frame 9 is column 9 % 8 = 1, row 9 / 8 = 1, so its left edge is the margin plus one tile and
    // one gap: 1 + 33.
    tileSet->SetFrame(9);
    EXPECT_EQ(tileSet->sourceX, 1 + 33);
    EXPECT_EQ(tileSet->sourceY, 1 + 33);
    auto map = CreateATileMapFromTiled(text, atlas, u"g");
    // With a first id of 5, id 5 is tile 0 and id 14 is tile 9.
    EXPECT_EQ(map->tiles, (std::vector<int>{0, 9, E}));
    std::filesystem::remove_all(dir);
    // Once the directory is removed, the external set cannot be read and loading fails with a
    // message rather than giving a null set.
    EXPECT_NE(ErrorOf([&] { LoadTileSet(text, u"", directory, -1, -1); }).find("cannot be read"),
              std::string::npos);
}

// Each case is a map or call the game cannot draw as Tiled does; each must fail with exactly its
// message, naming the layer or set and, where there is one, what to change in Tiled.
TEST_F(MapReaderTest, WhatCannotBeDrawnRightIsAOneLineError) {
    const std::u16string cells = u"width=\"2\" height=\"1\"";
    const std::u16string twoSets =
        u"<map tilewidth=\"48\" tileheight=\"48\">"
        u"<tileset firstgid=\"1\" name=\"a\" tilecount=\"8\"><image "
        u"source=\"tiles.png\"/></tileset>"
        u"<tileset firstgid=\"9\" name=\"b\"><image source=\"tiles.png\"/></tileset>" +
        Layer(u"l", cells, Csv(u"1,9")) + u"</map>";
    const struct {
        const char* what;
        std::function<void()> load;
        const char* message;
    } cases[] = {
        {"another encoding", [&] { Cells(u"<data encoding=\"hex\">01</data>"); },
         "layer \"Suelo\": its cells are stored as \"hex\", which is not read; save the map "
         "with the tile layer format CSV, Base64 or XML (Map > Map Properties)"},
        {"compression without base64", [&] { Cells(u"<data compression=\"zlib\"/>"); },
         "layer \"Suelo\": its cells are stored as \"zlib\", which is not read; save the map "
         "with the tile layer format CSV, Base64 or XML (Map > Map Properties)"},
        {"damaged zstd", [&] { Cells(Base64(u"KLUv/QRYgQAAAQAAAAIA", u"zstd")); },
         "layer \"Suelo\": the compressed data is damaged"},
        {"broken json", [&] { GetLayerNames(u" \n{ \"type\": \"map\", \n  \"l\u00E4yers\": ] }"); },
         "the map is not well-formed JSON: an error at line 3, column 13"},
        {"json that is no map", [&] { GetLayerNames(u"[1, 2]"); },
         "the map is JSON but not a Tiled map or tile set"},
        {"json nested too deep", [&] { GetLayerNames(std::u16string(40, u'[')); },
         "the map nests elements more than 32 deep"},
        {"chunks far away",
         [&] {
             // A chunk at x -9999999 lies past the 262144 cells a chunk may lie from the origin.
             GetLayerNames(
                 u"<map><layer name=\"far\"><data encoding=\"csv\"><chunk x=\"-9999999\" "
                 u"width=\"1\" height=\"1\">1</chunk></data></layer></map>");
         },
         "the map's chunks lie more than 262144 cells from its origin"},
        {"chunks that cover too much",
         [&] {
             // Chunks at x -200000 and 200000 span 200000 - (-200000) + 1 = 400001 columns, past
             // 65536 a side, although each chunk is small.
             GetLayerNames(
                 u"<map><layer name=\"wide\"><data encoding=\"csv\"><chunk x=\"-200000\" "
                 u"width=\"1\" height=\"1\">1</chunk><chunk x=\"200000\" width=\"1\" "
                 u"height=\"1\">1</chunk></data></layer></map>");
         },
         "layer \"wide\" of 400001 x 1 cells is too large (at most 4194304 cells, 65536 a side)"},
        {"a repeated image layer",
         [&] {
             // Only the repeat is refused; an image layer that does not repeat is read, as the
             // "sky" layer in LayersInGroupsTakeTheirGroupsLook shows.
             GetLayerNames(
                 u"<map><imagelayer name=\"sky\" repeaty=\"1\"><image "
                 u"source=\"a.png\"/></imagelayer></map>");
         },
         "image layer \"sky\" repeats its picture, which the game does not draw; turn Repeat X "
         "and Repeat Y off"},
        {"a rotated tile object",
         [&] {
             // The first object has no gid and is no tile object; only the second, a tile object,
             // is refused for its rotation.
             GetPictureLayers(Map(u"<objectgroup name=\"o\"><object x=\"1\"/><object gid=\"3\" "
                                  u"rotation=\"90\"/></objectgroup>"),
                              u"");
         },
         "object layer \"o\" holds a rotated tile object, which the game does not draw; set its "
         "rotation to 0"},
        {"a tile object of no tile set",
         [&] {
             // The embedded set's picture holds ids 1 to 8, so id 9 belongs to no set.
             GetPictureLayers(Map(u"<objectgroup name=\"o\"><object gid=\"9\"/></objectgroup>"),
                              u"");
         },
         "object layer \"o\" has a tile object of tile id 9, which belongs to no tile set"},
        {"text objects",
         [&] {
             GetLayerNames(
                 u"<map><objectgroup name=\"t\"><object><text>hi</text></object>"
                 u"</objectgroup></map>");
         },
         "object layer \"t\" holds text objects, which the game does not draw; hide the layer "
         "or remove them"},
        {"a parallax layer",
         [&] { GetLayerNames(u"<map><imagelayer name=\"p\" parallaxy=\"0.5\"/></map>"); },
         "layer \"p\" scrolls at a speed of its own (a parallax factor), which the game does not "
         "draw; set its parallax factor to 1"},
        {"an animation of a tile the set lacks",
         [&] {
             // With tilecount 8 the set has tiles 0 to 7, so a frame showing tile 8 is refused
             // when the layer is made.
             const std::u16string animated =
                 u"<map tilewidth=\"48\" tileheight=\"48\"><tileset firstgid=\"1\" "
                 u"name=\"w\" tilecount=\"8\"><image source=\"tiles.png\"/><tile id=\"1\">"
                 u"<animation><frame tileid=\"0\" duration=\"9\"/><frame tileid=\"8\" "
                 u"duration=\"9\"/></animation></tile></tileset>" +
                 Layer(u"l", cells, Csv(u"1,2")) + u"</map>";
             CreateATileMapFromTiled(animated, LoadTileSet(animated, u"", u"", -1, -1), u"");
         },
         "tile set \"w\": an animation shows tile 8, which the set does not have"},
        {"damaged zlib", [&] { Cells(Base64(u"eJxjZIAAJiBm", u"zlib")); },
         "layer \"Suelo\": the compressed data is damaged"},
        {"a huge size", [&] { Cells(Csv(u"1"), u"width=\"100000\" height=\"100000\""); },
         "layer \"Suelo\" of 100000 x 100000 cells is too large (at most 4194304 cells, 65536 a "
         "side)"},
        {"no columns but endless rows",
         [&] { Cells(Csv(u"1"), u"wdth=\"4\" height=\"22147483649\""); },
         "layer \"Suelo\" of 0 x 2147483647 cells is too large (at most 4194304 cells, 65536 a "
         "side)"},
        {"not xml", [&] { GetLayerNames(u"this is not a map"); },
         "the map is not well-formed XML: No document element found at line 1, column 18"},
        {"empty text", [&] { GetObjectGroupNames(u""); },
         "the map is not well-formed XML: No document element found at line 1, column 1"},
        // Lines and characters, as an editor shows them, whatever their bytes.
        {"ill-formed after other scripts",
         [&] {
             // Columns count characters: before "lay" the line holds the one ñ, so the error is at
             // column 22, not the 23 its UTF-8 bytes would give.
             GetLayerNames(
                 u"<map>\n <!-- Estaci\u00F3n \u5730\u56F3 -->\n <layer "
                 u"name=\"A\u00F1o\"></lay>\n</map>");
         },
         "the map is not well-formed XML: Start-end tags mismatch at line 3, column 22"},
        {"isometric",
         [&] {
             // The character references put a line feed and a control character into the
             // orientation; the message shows them as \x0A and \x01, keeping it one line.
             CreateATileMapFromTiled(
                 Map(Layer(u"l", cells, Csv(u"1")), u" orientation=\"iso&#10;met&#1;ric\""),
                 Atlas(), u"");
         },
         "the map is \"iso\\x0Amet\\x01ric\"; only orthogonal maps are supported"},
        {"escape codes in a name", [&] { Cells(Base64(u"AAAA", u"z\u001B]0;x\u0007\u001B[2J")); },
         "layer \"Suelo\": its cells are compressed with \"z\\x1B]0;x\\x07\\x1B[2J\", which is not "
         "read; save the map with the tile layer format Base64 (zlib, gzip or zstd compressed, "
         "or uncompressed) or CSV (Map > Map Properties)"},
        {"a tile of separate pictures that has none",
         [&] {
             // The set's only tile has no picture, so id 1 finds no set.
             const std::u16string pictures =
                 u"<map><tileset firstgid=\"1\" name=\"p\"><tile id=\"0\"/></tileset>" +
                 Layer(u"l", cells, Csv(u"1")) + u"</map>";
             CreateATileMapFromTiled(pictures, LoadTileSet(pictures, u"", u"", -1, -1), u"");
         },
         "layer \"l\" has tile id 1, which belongs to no tile set"},
        // Tiled writes the JSON of a set whose picture it could not load with no tiles.
        {"a missing picture",
         [&] {
             LoadTileSet(u"<map><tileset name=\"g\"><image source=\"gone.png\"/></tileset></map>",
                         u"", u"", -1, -1);
         },
         "tile set \"g\": its picture \"gone.png\" is missing"},
        {"a missing picture in json, used by a layer",
         [&] {
             // No atlas is passed, so the layer's id 2 reaches the set through the map; the
             // missing picture is reported rather than the id.
             CreateATileMapFromTiled(
                 u"{\"type\": \"map\", \"tilesets\": [{\"firstgid\": 1, \"name\": \"g\", "
                 u"\"tilecount\": 0, \"image\": \"gone.png\"}], \"layers\": [{\"type\": "
                 u"\"tilelayer\", \"name\": \"l\", \"width\": 1, \"height\": 1, \"data\": [2]}]}",
                 nullptr, u"l");
         },
         "tile set \"g\": its picture \"gone.png\" is missing"},
        {"huge tiles",
         [&] {
             // A side of 99999 pixels is past the 4096 a tile may have.
             LoadTileSet(
                 u"<map tilewidth=\"99999\" tileheight=\"16\"><tileset name=\"h\">"
                 u"<image source=\"tiles.png\"/></tileset></map>",
                 u"", u"", -1, -1);
         },
         "tiles of 99999 x 16 pixels are too large (at most 4096)"},
        {"a first id below 1",
         [&] {
             LoadTileSet(
                 u"<map><tileset firstgid=\"-5\" name=\"n\"><image source=\"tiles.png\"/>"
                 u"</tileset></map>",
                 u"", u"", -1, -1);
         },
         "tile set \"n\" has first id -5; ids start at 1"},
        {"a device as a picture",
         [&] {
             // The picture path names a device, refused as not a file before it is read.
             LoadTileSet(u"<map><tileset name=\"z\"><image source=\"/dev/zero\"/></tileset></map>",
                         u"", u"", -1, -1);
         },
         "tile set picture \"/dev/zero\" is not a file"},
        {"a directory as a tile set file",
         [&] { LoadTileSet(u"<map><tileset source=\"/tmp\"/></map>", u"", u"", -1, -1); },
         "tile set file \"/tmp\" is not a file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.load), c.message) << c.what;
    }
    // A picture of a kind that is not decoded, told by its first bytes.
    const std::filesystem::path gif = std::filesystem::temp_directory_path() / "mapreader_gif.png";
    std::ofstream(gif) << "GIF89a";
    const std::u16string gifPath = platform::Utf8ToUtf16(gif.string());
    EXPECT_EQ(ErrorOf([&] {
                  LoadTileSet(u"<map><tileset name=\"g\"><image source=\"" + gifPath +
                                  u"\"/></tileset></map>",
                              u"", u"", -1, -1);
              }),
              "tile set \"g\": its picture \"" + gif.string() +
                  "\" is a GIF picture; only PNG and JPEG pictures are read (convert it to PNG)");
    std::filesystem::remove(gif);
    // An id past the last tile set's tiles belongs to none.
    const std::u16string oneSet =
        u"<map tilewidth=\"48\" tileheight=\"48\"><tileset firstgid=\"1\" tilecount=\"8\">"
        u"<image source=\"tiles.png\"/></tileset>" +
        Layer(u"l", cells, Csv(u"1,9")) + u"</map>";
    EXPECT_EQ(ErrorOf([&] {
                  CreateATileMapFromTiled(oneSet, LoadTileSet(oneSet, u"", u"", -1, -1), u"");
              }),
              "layer \"l\" has tile id 9, which belongs to no tile set");
}

// Each limit is checked when the MapDocument is built, before any layer or set is asked for, and
// the message names the limit passed.
TEST_F(MapReaderTest, AMapBeyondWhatAMapMayBeIsRefusedNamingTheLimit) {
    const auto repeat = [](const std::u16string& text, int times) {
        std::u16string out;
        for (int i = 0; i < times; ++i) {
            out += text;
        }
        return out;
    };
    const std::u16string small = u"width=\"1\" height=\"1\"";
    const std::u16string set = u"<tileset firstgid=\"1\"><image source=\"tiles.png\"/></tileset>";
    const struct {
        const char* what;
        std::u16string text;
        const char* message;
    } cases[] = {
        {"size", u"<map>" + std::u16string(kMaxMapBytes, u' ') + u"</map>",
         "the map is larger than 16777216 bytes"},
        {"elements", u"<map>" + repeat(u"<a/>", 1 << 18) + u"</map>",
         "the map has more than 262144 elements"},
        {"nesting", u"<map>" + repeat(u"<g>", 40) + repeat(u"</g>", 40) + u"</map>",
         "the map nests elements more than 32 deep"},
        {"tile layers", Map(repeat(Layer(u"l", small, Csv(u"1")), 257)),
         "the map has 257 tile layers, more than the 256 a map may have"},
        {"tile sets", u"<map>" + repeat(set, 257) + u"</map>",
         "the map has 257 tile sets, more than the 256 a map may have"},
        {"cells in all layers",
         Map(repeat(Layer(u"l", u"width=\"2048\" height=\"2048\"", Csv(u"1")), 5)),
         "the map's tile layers have 20971520 cells, more than the 16777216 a map may have"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { MapDocument{c.text}; }), c.message) << c.what;
    }
    // At the limits themselves the map is read.
    const MapDocument most(Map(repeat(Layer(u"l", small, Csv(u"1")), 256)));
    EXPECT_EQ(GetLayerNames(most).size(), 256u);
    EXPECT_EQ(CreateATileMapFromTiled(most, Atlas(), u"l")->tiles, (std::vector<int>{0}));
}

// Tile objects stand on their x, y by their bottom-left corner (or where
// their set aligns them), stretched to their size, after the layer's offset;
// lower ones cover higher ones unless the layer keeps its own order.
TEST_F(MapReaderTest, TileObjectsArePlacedAndOrderedAsTiledDrawsThem) {
    // Tiles of 48 x 48; the map's 4 x 2 cells of 48 are centred on the origin.
    const auto objects = [&](const std::u16string& group) {
        // The tile layer's CSV is empty, so only the object group becomes a picture layer.
        const auto layers =
            GetPictureLayers(Map(Layer(u"l", u"width=\"4\" height=\"2\"", Csv(u"")) + group,
                                 u" width=\"4\" height=\"2\""),
                             u"");
        // On a wrong count an empty list comes back, so the ASSERT on its size fails instead of
        // indexing past the end.
        EXPECT_EQ(layers.size(), 1u);
        return layers.empty() ? std::vector<ATileObjectLayer::Tile>{}
                              : layers[0].tileObjects->tiles;
    };
    // The map's 4 x 2 cells span -96 to 96 and -48 to 48. The object gid 2147483651 is 2^31 + 3,
    // tile 2 flipped horizontally, at x 20.3 plus the layer's offset 0.4 = 20.7, its bottom at y
    // 50 so its top at 50 - 24 = 26. The first object's top is 60 - 48 = 12. The hidden object and
    // the object with no gid give no tiles.
    auto tiles = objects(
        u"<objectgroup name=\"props\" offsetx=\"0.4\"><object gid=\"2\" x=\"10\" y=\"60\" "
        u"width=\"48\" height=\"48\"/><object gid=\"2147483651\" x=\"20.3\" y=\"50\" "
        u"width=\"96\" height=\"24\"/><object gid=\"4\" y=\"1\" visible=\"0\"/><object x=\"5\" "
        u"y=\"7\" width=\"3\" height=\"3\"/></objectgroup>");
    ASSERT_EQ(tiles.size(), 2u);
    // The higher (y 50) first; stretched, it keeps its fraction, nudged a little.
    EXPECT_EQ(tiles[0].frame, 2);
    EXPECT_TRUE(tiles[0].flipHorizontal);
    EXPECT_FALSE(tiles[0].flipVertical);
    EXPECT_NEAR(tiles[0].left, -96 + 20.7f, 0.01f);
    EXPECT_NEAR(tiles[0].top, -48 + 26.0f, 0.01f);
    EXPECT_FLOAT_EQ(tiles[0].width, 96);
    EXPECT_FLOAT_EQ(tiles[0].height, 24);
    // At its own size, on whole pixels.
    EXPECT_EQ(tiles[1].frame, 1);
    EXPECT_FLOAT_EQ(tiles[1].left, -96 + 10);
    EXPECT_FLOAT_EQ(tiles[1].top, -48 + 12);

    // With draworder "index" file order stands: the y 60 object comes first although it is lower,
    // at the set's size of 48.
    tiles = objects(
        u"<objectgroup name=\"props\" draworder=\"index\"><object gid=\"2\" y=\"60\"/><object "
        u"gid=\"3\" y=\"50\"/></objectgroup>");
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].frame, 1);
    EXPECT_FLOAT_EQ(tiles[0].width, 48);
}

TEST_F(MapReaderTest, TheBackgroundColourFillsTheMapsArea) {
    // The map is 3 x 25 = 75 by 2 x 10 = 20 pixels.
    const auto background = [](const std::u16string& color) {
        return GetBackgroundColor(
            MapDocument(u"<map width=\"3\" height=\"2\" tilewidth=\"25\" tileheight=\"10\" "
                        u"backgroundcolor=\"" +
                        color + u"\"/>"));
    };
    const auto opaque = background(u"#FF2040");
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ((std::vector<int>{opaque->red, opaque->green, opaque->blue}),
              (std::vector<int>{255, 32, 64}));
    EXPECT_FLOAT_EQ(opaque->alpha, 1);
    // Where the tile maps are: 75 x 20 pixels with whole-pixel halves.
    EXPECT_FLOAT_EQ(opaque->position->x - opaque->position->halfWidth, -37);
    EXPECT_FLOAT_EQ(opaque->position->halfWidth * 2, 75);
    EXPECT_FLOAT_EQ(opaque->position->y - opaque->position->halfHeight, -10);
    // Eight digits put alpha first: 0x80 is 128 of 255, and the red after it is ff.
    const auto seeThrough = background(u"#80ff2040");
    ASSERT_NE(seeThrough, nullptr);
    EXPECT_NEAR(seeThrough->alpha, 128.0f / 255, 1e-6);
    EXPECT_EQ(seeThrough->red, 255);
    // Empty text, five digits, a non-hex digit and a colour name all give no background.
    for (const char16_t* none : {u"", u"#12345", u"#12345g", u"red"}) {
        EXPECT_EQ(background(none), nullptr) << platform::Utf16ToUtf8(none);
    }
}

TEST_F(MapReaderTest, LargerAndShiftedTilesStandOnTheirCells) {
    device.graphics.AddImage("tall.png", 192, 80);
    // Cells of 20 pixels hold tiles of 32 x 40 shifted by (4, 2); tall.png at 192 x 80 is 6
    // columns by 2 rows of them, so id 8 is tile 7, sheet cell (1, 1). The layer is 3 x 20 = 60
    // pixels wide, half width 30.
    const std::u16string text =
        u"<map tilewidth=\"20\" tileheight=\"20\"><tileset firstgid=\"1\" tilewidth=\"32\" "
        u"tileheight=\"40\"><tileoffset x=\"4\" y=\"2\"/><image source=\"tall.png\"/>"
        u"</tileset>" +
        Layer(u"l", u"width=\"3\" height=\"2\"", Csv(u"0,1,0,0,0,8")) + u"</map>";
    auto map = CreateATileMapFromTiled(text, LoadTileSet(text, u"", u"", -1, -1), u"l");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->tileWidth, 20);
    EXPECT_EQ(map->tileSet->CellHeight(), 40);
    EXPECT_EQ(map->position->halfWidth, 30);
    // The map's 60 x 40 pixels are drawn with its top-left at (100, 200); the empty cells add no
    // quads.
    map->DrawTiles(0, 0, 60, 40, 100, 200);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 2u);
    // Cell (1, 0): the tile's bottom-left corner at (20 + 4, 20 + 2); its top
    // 18 pixels lie above the map.
    EXPECT_EQ(quads[0].Left(), 124);
    EXPECT_EQ(quads[0].Top(), 200);
    EXPECT_EQ(quads[0].Right(), 156);
    EXPECT_EQ(quads[0].Bottom(), 222);
    EXPECT_EQ(quads[0].srcTop, 18);
    // Cell (2, 1), tile 7 (sheet cell (1, 1)): cut at the map's right edge.
    EXPECT_EQ(quads[1].Left(), 144);
    EXPECT_EQ(quads[1].Top(), 202);
    EXPECT_EQ(quads[1].Right(), 160);
    EXPECT_EQ(quads[1].Bottom(), 240);
    EXPECT_EQ(quads[1].srcLeft, 32);
    EXPECT_EQ(quads[1].srcTop, 40);
    EXPECT_EQ(quads[1].srcBottom, 78);
}

TEST_F(MapReaderTest, DrawsTilesOfSeveralTileSets) {
    device.graphics.AddImage("more.png", 96, 48);
    // tiles.png holds ids 1 to 8 and more.png's 96 x 48 holds 9 and 10; 2147483658 is 2^31 + 10,
    // id 10 flipped. Indices run across both sets: id 9 is 8 and id 10 is 9.
    const std::u16string layer = Layer(u"l", u"width=\"4\" height=\"1\"", Csv(u"1,9,2147483658,0"));
    const std::u16string twoSets =
        u"<map tilewidth=\"48\" tileheight=\"48\"><tileset firstgid=\"1\" tilecount=\"8\">"
        u"<image source=\"tiles.png\"/></tileset><tileset firstgid=\"9\">"
        u"<image source=\"more.png\"/></tileset>" +
        layer + u"</map>";
    auto map = CreateATileMapFromTiled(twoSets, LoadTileSet(twoSets, u"", u"", -1, -1), u"l");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->tiles, (std::vector<int>{0, 8, 9, E}));
    EXPECT_EQ(map->GetFlips(2, 0), ATileMap::kFlipHorizontal);
    // Each quad draws from the picture of the set its index falls in; the two more.png tiles are
    // cut 48 pixels apart.
    map->DrawTiles(0, 0, 192, 48, 0, 0);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].picture, "tiles.png");
    EXPECT_EQ(quads[1].picture, "more.png");
    EXPECT_EQ(quads[2].picture, "more.png");
    EXPECT_EQ(quads[1].srcLeft, 0);
    EXPECT_EQ(quads[2].srcLeft, 48);

    // A first set of separate pictures leaves the cells to the set that holds them.
    const std::u16string afterPictures =
        u"<map tilewidth=\"48\" tileheight=\"48\"><tileset firstgid=\"1\"><tile id=\"0\"/>"
        u"</tileset><tileset firstgid=\"9\"><image source=\"more.png\"/></tileset>" +
        Layer(u"l", u"width=\"2\" height=\"1\"", Csv(u"0,10")) + u"</map>";
    // With a first set of separate pictures, one of which has none, there is no single atlas to
    // give, yet the layer is still read without one.
    EXPECT_EQ(LoadTileSet(afterPictures, u"", u"", -1, -1), nullptr);
    auto second = CreateATileMapFromTiled(afterPictures, nullptr, u"l");
    ASSERT_TRUE(second);
    // The cell size comes from the map, two cells of 48 giving a half width of 48; id 10 is index
    // 9 in the second set.
    EXPECT_EQ(second->tileWidth, 48);
    EXPECT_EQ(second->position->halfWidth, 48);
    EXPECT_EQ(second->tiles, (std::vector<int>{E, 9}));
}

// Layers in groups at any depth are drawn as Tiled draws them: the groups'
// offsets added, their opacities multiplied, hidden with a hidden group; the
// layers keep their names, so the game finds its own inside groups.
TEST_F(MapReaderTest, LayersInGroupsTakeTheirGroupsLook) {
    // Offsets add up to x 10 + 2.4 = 12.4 and y -4.5, expected as 12 and -4. Opacities multiply,
    // 0.5 x 0.5 = 0.25, then by the layer tint's alpha 0x80 / 255. The tints multiply channel by
    // channel: the layer's 40, 80, ff against the group's ff, 80, 00 give 64, 128 x 128 / 255 read
    // as 64, and 0.
    const std::u16string cells = u"width=\"1\" height=\"1\"";
    const MapDocument map(Map(
        Layer(u"ground", cells, Csv(u"1")) +
            u"<group name=\"town\" offsetx=\"10\" offsety=\"-4.5\" opacity=\"0.5\" "
            u"tintcolor=\"#ff8000\">"
            u"<group name=\"inner\" offsetx=\"2.4\" opacity=\"0.5\">" +
            Layer(u"Colisiones", cells + u" tintcolor=\"#804080ff\"", Csv(u"2")) +
            u"<objectgroup name=\"props\" opacity=\"0.8\"><object gid=\"1\" x=\"0\" y=\"48\"/>"
            u"</objectgroup></group><group name=\"off\" visible=\"0\">" +
            Layer(u"hidden", cells, Csv(u"1")) +
            u"<imagelayer name=\"sky\"><image source=\"tiles.png\"/></imagelayer></group></group>" +
            Layer(u"top", cells, Csv(u"3")),
        u" width=\"1\" height=\"1\""));
    // Group names are not layers; layers inside groups are listed by their own names, hidden ones
    // included.
    EXPECT_EQ(GetLayerNames(map),
              (std::vector<std::u16string>{u"ground", u"Colisiones", u"hidden", u"top"}));
    EXPECT_EQ(GetObjectGroupNames(map), (std::vector<std::u16string>{u"props"}));
    const auto tileSet = LoadTileSet(map, u"", -1, -1);
    const auto inner = CreateATileMapFromTiled(map, tileSet, u"Colisiones");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->tiles, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(inner->position->x, 12);
    EXPECT_FLOAT_EQ(inner->position->y, -4);
    // Tints multiplied channel by channel; their alpha goes with the opacity.
    EXPECT_FLOAT_EQ(inner->alpha, 0.25f * 128 / 255);
    EXPECT_EQ((std::vector<float>{inner->tintRed, inner->tintGreen, inner->tintBlue}),
              (std::vector<float>{64, 64, 0}));
    EXPECT_TRUE(inner->visible);
    // The layer in the hidden group comes back invisible but keeps the outer group's opacity of
    // 0.5.
    const auto hidden = CreateATileMapFromTiledLayer(map, tileSet, 2);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->name, u"hidden");
    EXPECT_FALSE(hidden->visible);
    EXPECT_FLOAT_EQ(hidden->alpha, 0.5f);
    const auto top = CreateATileMapFromTiled(map, tileSet, u"top");
    EXPECT_FLOAT_EQ(top->alpha, 1);
    EXPECT_FLOAT_EQ(top->position->x, 0);
    const auto pictures = GetPictureLayers(map);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].name, u"props");
    // 0.5 from each of the two groups times the layer's own 0.8. The two tile layers before it in
    // the file are the ground and "Colisiones".
    EXPECT_FLOAT_EQ(pictures[0].opacity, 0.2f);
    EXPECT_EQ(pictures[0].tileLayersBefore, 2);
    ASSERT_EQ(pictures[0].tileObjects->tiles.size(), 1u);
    // The 48-pixel map's left edge is -24; the object at x 0 takes the summed group offsets, 12.
    EXPECT_FLOAT_EQ(pictures[0].tileObjects->tiles[0].left, -24 + 12);
    EXPECT_EQ(pictures[1].name, u"sky");
    EXPECT_FALSE(pictures[1].visible);
    // The image layer takes only the outer groups' offsets: 10 across, -4.5 down expected as -4.
    EXPECT_EQ(pictures[1].left, -24 + 10);
    EXPECT_EQ(pictures[1].top, -24 - 4);
}

// An infinite map is the area its chunks cover, in every layer, also at
// negative cells; what lies in it keeps its place in Tiled's world.
TEST_F(MapReaderTest, AnInfiniteMapIsTheAreaOfItsChunks) {
    const std::u16string tmx =
        u"<map tilewidth=\"48\" tileheight=\"48\" infinite=\"1\"><tileset firstgid=\"1\" "
        u"name=\"city\"><image source=\"tiles.png\"/></tileset><layer name=\"a\"><data "
        u"encoding=\"csv\"><chunk x=\"-2\" y=\"-1\" width=\"2\" height=\"1\">1,2</chunk>"
        u"<chunk x=\"1\" y=\"1\" width=\"1\" height=\"1\">3</chunk></data></layer>"
        u"<layer name=\"b\"><data encoding=\"base64\"><chunk x=\"0\" y=\"0\" width=\"1\" "
        u"height=\"1\">BAAAAA==</chunk></data></layer><objectgroup name=\"o\"><object "
        u"gid=\"1\" x=\"-96\" y=\"-48\"/></objectgroup></map>";
    const std::u16string json =
        u"{\"type\": \"map\", \"tilewidth\": 48, \"tileheight\": 48, \"infinite\": true, "
        u"\"tilesets\": [{\"firstgid\": 1, \"name\": \"city\", \"image\": \"tiles.png\"}], "
        u"\"layers\": [{\"type\": \"tilelayer\", \"name\": \"a\", \"chunks\": [{\"x\": -2, "
        u"\"y\": -1, \"width\": 2, \"height\": 1, \"data\": [1, 2]}, {\"x\": 1, \"y\": 1, "
        u"\"width\": 1, \"height\": 1, \"data\": [3]}]}, {\"type\": \"tilelayer\", \"name\": "
        u"\"b\", \"encoding\": \"base64\", \"chunks\": [{\"x\": 0, \"y\": 0, \"width\": 1, "
        u"\"height\": 1, \"data\": \"BAAAAA==\"}]}, {\"type\": \"objectgroup\", \"name\": "
        u"\"o\", \"visible\": true, \"objects\": [{\"gid\": 1, \"x\": -96, \"y\": -48}]}]}";
    // The TMX and JSON forms must give the same grids and object places.
    for (const std::u16string& text : {tmx, json}) {
        const MapDocument map(text);
        const auto tileSet = LoadTileSet(map, u"", -1, -1);
        const auto a = CreateATileMapFromTiled(map, tileSet, u"a");
        const auto b = CreateATileMapFromTiled(map, tileSet, u"b");
        ASSERT_TRUE(a && b);
        // Columns -2 to 1, rows -1 to 1.
        EXPECT_EQ(a->Columns(), 4);
        EXPECT_EQ(a->Rows(), 3);
        // Chunk (-2, -1) fills columns -2 and -1 of row -1, cells 0 and 1; chunk (1, 1) is row
        // index 2, column index 3, cell 2 x 4 + 3 = 11. Layer b's chunk at (0, 0) is cell 1 x 4 +
        // 2 = 6.
        EXPECT_EQ(a->tiles, (std::vector<int>{0, 1, E, E, E, E, E, E, E, E, E, 2}));
        EXPECT_EQ(b->tiles, (std::vector<int>{E, E, E, E, E, E, 3, E, E, E, E, E}));
        // The grid of 192 x 144 pixels is centred on the origin: Tiled's (0, 0) is at (0, -24).
        const auto pictures = GetPictureLayers(map);
        ASSERT_EQ(pictures.size(), 1u);
        // Cell (0, 0) is column index 2 and row index 1, so Tiled's origin sits at (-96 + 96, -72
        // + 48) = (0, -24); the object's bottom-left at (-96, -48) puts its top at -24 - 48 - 48.
        EXPECT_FLOAT_EQ(pictures[0].tileObjects->tiles[0].left, -96);
        EXPECT_FLOAT_EQ(pictures[0].tileObjects->tiles[0].top, -72 - 48);
    }
}

// An object made from a template (.tx or .tj) has the template's attributes
// under its own, and the template's tile is found in the map's copy of the
// template's tile set.
TEST_F(MapReaderTest, ObjectsFromTemplatesTakeTheirOwnAttributesOverTheTemplates) {
    // The folder holds an external set of 48-pixel tiles, templates that use it through their own
    // first id of 1, one that holds a text object and one that names a set the map does not.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "mapreader_templates";
    std::filesystem::create_directories(folder / "t");
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(folder / name) << text;
    };
    write("set.tsx",
          "<tileset name=\"s\" tilewidth=\"48\" tileheight=\"48\"><image "
          "source=\"tiles.png\"/></tileset>");
    write("t/lamp.tx",
          "<template><tileset firstgid=\"1\" source=\"../set.tsx\"/><object name=\"lamp\" "
          "gid=\"2\" width=\"96\" height=\"24\"/></template>");
    write("t/lamp.tj",
          "{\"type\": \"template\", \"tileset\": {\"firstgid\": 1, \"source\": "
          "\"../set.tsx\"}, \"object\": {\"name\": \"lamp\", \"gid\": 3, \"width\": 96, "
          "\"height\": 24}}");
    write("t/words.tx", "<template><object><text>hi</text></object></template>");
    write("t/other.tx",
          "<template><tileset firstgid=\"1\" source=\"other.tsx\"/><object "
          "gid=\"1\"/></template>");
    device.graphics.AddImage((folder / "tiles.png").string(), 192, 96);
    const auto map = [&](const std::u16string& objects) {
        // The map names the same set with a first id of 5, so a template's ids must be moved into
        // the map's.
        return u"<map width=\"4\" height=\"2\" tilewidth=\"48\" tileheight=\"48\"><tileset "
               u"firstgid=\"5\" source=\"set.tsx\"/><objectgroup name=\"o\">" +
               objects + u"</objectgroup></map>";
    };
    const std::u16string directory = platform::Utf8ToUtf16(folder.string() + "/");
    const auto layers = GetPictureLayers(
        map(u"<object template=\"t/lamp.tx\" x=\"0\" y=\"48\"/><object template=\"t/lamp.tx\" "
            u"gid=\"2147483656\" x=\"0\" y=\"96\" width=\"48\"/><object "
            u"template=\"t/lamp.tj\" x=\"96\" y=\"96\" visible=\"1\"/>"),
        directory);
    ASSERT_EQ(layers.size(), 1u);
    const auto& tiles = layers[0].tileObjects->tiles;
    ASSERT_EQ(tiles.size(), 3u);
    // The template's gid 2 under its own first id 1 is tile 1 of the set, at the template's width
    // of 96.
    EXPECT_EQ(tiles[0].frame, 1);
    EXPECT_NEAR(tiles[0].width, 96, 0.01f);
    EXPECT_FALSE(tiles[0].flipHorizontal);
    // Its own tile (flipped, of the map's ids) and width; the template's height.
    EXPECT_EQ(tiles[1].frame, 3);
    EXPECT_TRUE(tiles[1].flipHorizontal);
    EXPECT_NEAR(tiles[1].width, 48, 0.01f);
    EXPECT_NEAR(tiles[1].height, 24, 0.01f);
    // The JSON template's gid 3 is tile 2.
    EXPECT_EQ(tiles[2].frame, 2);
    // An object takes its name from the template, so a search by name finds it.
    EXPECT_EQ(GetObjects(MapDocument(map(u"<object template=\"t/lamp.tx\" x=\"5\"/>"), directory),
                         u"o", u"lamp")
                  .size(),
              1u);
    EXPECT_EQ(ErrorOf([&] {
                  GetLayerNames(MapDocument(map(u"<object template=\"t/words.tx\"/>"), directory));
              }),
              "object layer \"o\" holds text objects, which the game does not draw; hide the "
              "layer or remove them");
    // The check is made when the MapDocument is built with the folder the templates lie in.
    EXPECT_EQ(ErrorOf([&] { MapDocument(map(u"<object template=\"t/other.tx\"/>"), directory); }),
              "object layer \"o\": the template \"t/other.tx\" shows a tile of \"other.tsx\", a "
              "tile set the map does not name");
    std::filesystem::remove_all(folder);
}

// A tile set of separate pictures: each tile its own picture, standing on
// its cell's bottom-left corner, in tile layers and as tile objects.
TEST_F(MapReaderTest, TilesOfSeparatePicturesAreEachTheirOwnPicture) {
    // The "things" set starts at id 9, with tiles 0 and 4 each their own picture: a 48 x 48 rock
    // and a 48 x 96 tower.
    device.graphics.AddImage("rock.png", 48, 48);
    device.graphics.AddImage("tower.png", 48, 96);
    const auto withCells = [](const std::u16string& cells) {
        return u"<map width=\"2\" height=\"2\" tilewidth=\"48\" tileheight=\"48\"><tileset "
               u"firstgid=\"1\" name=\"city\"><image source=\"tiles.png\"/></tileset><tileset "
               u"firstgid=\"9\" name=\"things\"><tile id=\"0\"><image source=\"rock.png\"/></tile>"
               u"<tile id=\"4\"><image source=\"tower.png\"/></tile></tileset>" +
               Layer(u"l", u"width=\"2\" height=\"2\"", Csv(cells)) +
               u"<objectgroup name=\"o\"><object gid=\"13\" x=\"10\" y=\"96\" width=\"24\" "
               u"height=\"48\"/></objectgroup></map>";
    };
    const MapDocument map(withCells(u"9,1,0,13"));
    auto tiles = CreateATileMapFromTiled(map, LoadTileSet(map, u"", -1, -1), u"l");
    ASSERT_TRUE(tiles);
    // Id 9 is index 8 and id 13, the tower, index 12; indices keep the gap where the set has no
    // tiles.
    EXPECT_EQ(tiles->tiles, (std::vector<int>{8, 0, E, 12}));
    tiles->DrawTiles(0, 0, 96, 96, 0, 0);
    const auto quads = device.graphics.Quads();
    // Three quads: the rock, tile 0 of tiles.png, and the tower, in cell order.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].picture, "rock.png");
    EXPECT_EQ(quads[2].picture, "tower.png");
    // Twice the cell's height, on the cell's bottom-left corner: its top half above the cell.
    EXPECT_EQ(quads[2].Top(), 0);
    EXPECT_EQ(quads[2].Bottom(), 96);
    EXPECT_EQ(quads[2].Left(), 48);
    const auto pictures = GetPictureLayers(map);
    ASSERT_EQ(pictures.size(), 1u);
    const auto& object = pictures[0].tileObjects->tiles.at(0);
    // The object's atlas is the tower's picture alone, frame 0, 96 tall. Its bottom at y 96 on the
    // map spanning -48 to 48 is at 48, stretched to 48 high, so its top is -48 + 48.
    EXPECT_EQ(object.frame, 0);
    EXPECT_EQ(object.atlas->CellHeight(), 96);
    EXPECT_NEAR(object.top, -48 + 48, 0.01f);
    EXPECT_NEAR(object.height, 48, 0.01f);
    // An id between the pictures' ids is none of them.
    EXPECT_EQ(ErrorOf([&] { CreateATileMapFromTiled(withCells(u"10"), nullptr, u"l"); }),
              "layer \"l\" has tile id 10, which belongs to no tile set");
}

}  // namespace
