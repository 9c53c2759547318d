// Maps made to hurt, loaded and drawn as the game does, each in a child of
// its own with a bound on its memory, killed if it takes longer than a slow
// sanitized build ever needs: each ends in one line or is drawn within them
// (the time each took is printed, not judged). The files are seeds of the map reader's fuzz target;
// inputs too large for a seed are made here.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../boundedchild.h"
#include "framework/acamera.h"
#include "framework/aimagelibrary.h"
#include "framework/atiledscene.h"
#include "platform/files.h"
#include "platform/headless/device.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace {

const std::string kSeeds = BRACKENFOLD_SOURCE_DIR "/fuzz/corpus/fuzz_mapreader/";

// Loads the map (a seed's name, or a file written from `text`) into a tiled
// scene and draws two frames of it through a camera at the map's centre:
// "drawn" and the quads of the last frame, or the error line.
std::string LoadAndDrawQuietly(const std::string& name, const std::string& text) {
    const std::string folder = text.empty() ? kSeeds : ::testing::TempDir();
    if (!text.empty()) {
        std::string reason;
        platform::ReplaceFile(folder + name, text, reason);
    }
    platform::headless::Device device("hostile.state", folder);
    device.graphics.AddImage("tiles.png", 96, 96);
    device.graphics.AddImage("big.png", 4096, 4096);
    for (int i = 1; i <= 8; ++i) {
        device.graphics.AddImage("big" + std::to_string(i) + ".png", 4096, 4096);
    }
    try {
        ATiledScene scene;
        scene.Init(platform::Utf8ToUtf16(name), false);
        while (scene.LoadingProgress() < 100) {
        }
        auto camera = std::make_shared<ACamera>();
        camera->Init(800, 480);
        scene.cameras.push_back(camera);
        for (int frame = 0; frame < 2; ++frame) {
            device.graphics.Reset();
            device.gameClock.Advance(16);
            scene.Render();
        }
        return "drawn, " + std::to_string(device.graphics.Quads().size()) + " quads";
    } catch (const platform::RuntimeError& error) {
        return error.what();
    }
}

// The answer, then a line for what was said on standard error.
std::string LoadAndDraw(const std::string& name, const std::string& text) {
    testing::internal::CaptureStderr();
    const std::string answer = LoadAndDrawQuietly(name, text);
    return answer + "\n" + testing::internal::GetCapturedStderr();
}

// A map of one 4 x 4 tile layer and `objects` tile objects spread over a
// square 100 times the view's width.
std::string TileObjects(int objects) {
    std::string text =
        "<map width=\"4\" height=\"4\" tilewidth=\"16\" tileheight=\"16\">"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\">"
        "<image source=\"tiles.png\"/></tileset>"
        "<layer name=\"l\" width=\"4\" height=\"4\"><data encoding=\"csv\">"
        "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16</data></layer><objectgroup name=\"o\">";
    for (int i = 0; i < objects; ++i) {
        const long long n = i;
        text += "<object gid=\"" + std::to_string(1 + n % 36) + "\" x=\"" +
                std::to_string(n * 7919 % 80000 - 40000) + "\" y=\"" +
                std::to_string(n * 104729 % 80000 - 40000) + "\"/>";
    }
    return text + "</objectgroup></map>";
}

// A map of one `side` x `side` layer of tile 1, which is animated over
// `frames` frames of no time.
std::string AnimatedLayer(int side, int frames) {
    std::string text = "<map width=\"" + std::to_string(side) + "\" height=\"" +
                       std::to_string(side) +
                       "\" tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" name=\"t\" "
                       "tilewidth=\"16\" tileheight=\"16\"><image source=\"tiles.png\"/><tile "
                       "id=\"0\"><animation>";
    for (int i = 0; i < frames; ++i) {
        text += "<frame tileid=\"" + std::to_string(i % 36) + "\" duration=\"0\"/>";
    }
    text += "</animation></tile></tileset><layer name=\"l\" width=\"" + std::to_string(side) +
            "\" height=\"" + std::to_string(side) + "\"><data encoding=\"csv\">";
    for (int i = 0; i < side * side; ++i) {
        text += i == 0 ? "1" : ",1";
    }
    return text + "</data></layer></map>";
}

// A map of `objects` tile objects of tile 0 in a set that also animates
// `animated` other tiles.
std::string ObjectsBesideAnimatedTiles(int objects, int animated) {
    std::string text =
        "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"><tileset "
        "firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\"><image "
        "source=\"tiles.png\"/>";
    for (int i = 0; i < animated; ++i) {
        text += "<tile id=\"" + std::to_string(animated - i) +
                "\"><animation><frame tileid=\"0\" duration=\"9\"/></animation></tile>";
    }
    text += "</tileset><objectgroup name=\"o\">";
    for (int i = 0; i < objects; ++i) {
        text += "<object gid=\"1\" x=\"" + std::to_string(i % 200) + "\" y=\"9\"/>";
    }
    return text + "</objectgroup></map>";
}

struct Hostile {
    const char* name;
    // Empty for a seed; otherwise what the file holds.
    std::function<std::string()> text;
    // How the answer begins; all of it, with what was said, when that is given.
    std::string answer;
    long peakMiB;
};

TEST(HostileMaps, EndInOneLineOrAreDrawnWithinBounds) {
    const Hostile cases[] = {
        {"tile-id-beyond-the-picture.tmx", nullptr,
         "tile-id-beyond-the-picture.tmx: layer \"l\" has tile id 268435455, which belongs to no "
         "tile set",
         16},
        {"tile-id-beyond-a-missing-picture.tmx", nullptr,
         "tile-id-beyond-a-missing-picture.tmx: tile set \"t\": its picture \"missing.png\" is "
         "missing",
         16},
        {"20000-tile-objects.tmx", [] { return TileObjects(20000); }, "drawn, 4 quads", 64},
        {"100000-tile-objects.tmx", [] { return TileObjects(100000); },
         "100000-tile-objects.tmx: the map has 100000 tile objects, more than the 65536 a map "
         "may have",
         128},
        // Known by one name only: each other one loads only as the same file.
        {"one-picture-200-names.tmx", nullptr, "drawn, 200 quads", 16},
        // Four fill the pictures' budget; the other four are left out.
        {"eight-pictures-of-4096x4096.tmx", nullptr,
         "drawn, 4 quads\nCannot load picture \"" + kSeeds +
             "big5.png\": 4096 x 4096 pixels more would pass "
         "the 256 MiB that the pictures held at once may take; pictures past it are left out\n",
         16},
        {"json-number-overflow.tmj", nullptr,
         "json-number-overflow.tmj: the map has a number too large to read at line 2, column 11",
         16},
        {"animation-of-the-longest-frames.tmx", nullptr, "drawn, 1 quads", 16},
        {"100000-animation-frames.tmx", [] { return AnimatedLayer(1, 100000); },
         "100000-animation-frames.tmx: the map's animated tiles have more than 65536 frames in "
         "all, more than a map may have",
         128},
        // Each object's tile is found among the set's at once, not by a walk.
        {"40000-tile-objects-beside-40000-animated-tiles.tmx",
         [] { return ObjectsBesideAnimatedTiles(40000, 40000); }, "drawn", 256},
        // Whether the tile covers what is under it is asked once, not once a cell.
        {"65536-animation-frames-on-512x512-cells.tmx", [] { return AnimatedLayer(512, 65536); },
         "drawn", 128},
    };
    for (const Hostile& c : cases) {
        const std::string text = c.text ? c.text() : "";
        const bounded::Cost cost = bounded::RunBounded([&] { return LoadAndDraw(c.name, text); });
        ASSERT_TRUE(cost.finished)
            << c.name << ": killed or out of memory after " << cost.milliseconds << " ms";
        if (c.answer.find('\n') != std::string::npos) {
            EXPECT_EQ(cost.answer, c.answer) << c.name;
        } else {
            EXPECT_TRUE(cost.answer.starts_with(c.answer)) << c.name << ": " << cost.answer;
        }
        if (cost.memoryMeasured) {
            EXPECT_LE(cost.peakMiB, c.peakMiB) << c.name;
        }
        std::printf("%s: %ld MiB, %ld ms: %s\n", c.name, cost.peakMiB, cost.milliseconds,
                    cost.answer.c_str());
    }
}

}  // namespace
