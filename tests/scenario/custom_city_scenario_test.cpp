// Games on maps of the player's own (--map) with a crowd of their choice
// (--crowd): people spawn where they can meet, the view and the villain fit
// the map, and a map that cannot hold the crowd says so in one line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/acamera.h"
#include "framework/atiledscene.h"
#include "game/character.h"
#include "game/crowd.h"
#include "game/villain.h"
#include "platform/input.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"
#include "scenario.h"

namespace {

constexpr int kCell = 48;
constexpr int kBlocked = 165;

// How a map is written: as a map of fixed size with its layers side by
// side, or as an infinite map (chunks of 16 x 16 cells, as Tiled writes them,
// starting left of and above the origin) whose two layers the game needs sit
// in a group in a group. Chunks at the right and bottom edges are cut to
// the map's size.
enum class Form { kFixed, kInfiniteGrouped };

// A map of `columns` x `rows` cells in dir/maps/, its tile set picture in
// dir/tiles/ (named "../tiles/..." as Tiled writes it): a blocked border and,
// when there is room, a closed 2 x 2 pocket of free cells near the top left
// corner (cells 2-3, rows 2-3, walled by columns 1 and 4 and rows 1 and 4).
std::u16string WriteMap(const std::filesystem::path& dir, int columns, int rows, bool pocket,
                        Form form = Form::kFixed) {
    constexpr int kChunk = 16;
    const bool infinite = form == Form::kInfiniteGrouped;
    std::filesystem::create_directories(dir / "maps");
    std::filesystem::create_directories(dir / "tiles");
    std::filesystem::copy_file(std::filesystem::path(BRACKENFOLD_DATA_DIR) / "tileset_1.png",
                               dir / "tiles" / "tileset_1.png",
                               std::filesystem::copy_options::overwrite_existing);
    // The cells from (left, top), `across` x `down` of them, as CSV.
    const auto csv = [](auto cell, int left, int top, int across, int down) {
        std::string text;
        for (int row = top; row < top + down; ++row) {
            for (int column = left; column < left + across; ++column) {
                text += std::to_string(cell(column, row));
                text += (column + 1 < left + across || row + 1 < top + down) ? "," : "";
            }
            text += "\n";
        }
        return text;
    };
    const auto layer = [&](const char* name, auto cell) {
        std::string text = std::string(" <layer name=\"") + name + "\" width=\"" +
                           std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
                           "\">\n  <data encoding=\"csv\">\n";
        if (!infinite) {
            return text + csv(cell, 0, 0, columns, rows) + "</data>\n </layer>\n";
        }
        // Chunk (x, y) of the file holds the map's cells from (x + columns / 2, y + rows / 2).
        for (int top = 0; top < rows; top += kChunk) {
            for (int left = 0; left < columns; left += kChunk) {
                const int across = std::min(kChunk, columns - left);
                const int down = std::min(kChunk, rows - top);
                text += "<chunk x=\"" + std::to_string(left - columns / 2) + "\" y=\"" +
                        std::to_string(top - rows / 2) + "\" width=\"" + std::to_string(across) +
                        "\" height=\"" + std::to_string(down) + "\">" +
                        csv(cell, left, top, across, down) + "</chunk>\n";
            }
        }
        return text + "</data>\n </layer>\n";
    };
    const auto blocked = [&](int column, int row) {
        const bool border = column == 0 || row == 0 || column == columns - 1 || row == rows - 1;
        const bool wall = pocket && column >= 1 && column <= 4 && row >= 1 && row <= 4 &&
                          !(column >= 2 && column <= 3 && row >= 2 && row <= 3);
        return border || wall ? kBlocked : 0;
    };
    const std::filesystem::path path = dir / "maps" / "small.tmx";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << columns << "\" height=\"" << rows << "\" tilewidth=\"48\" tileheight=\"48\" infinite=\""
        << (infinite ? 1 : 0) << "\">\n"
        << " <tileset firstgid=\"1\" name=\"city\" tilewidth=\"48\" tileheight=\"48\" "
           "tilecount=\"608\" columns=\"16\">\n"
        << "  <image source=\"../tiles/tileset_1.png\" width=\"768\" height=\"1824\"/>\n"
        << " </tileset>\n"
        << layer("Ground", [](int, int) { return 1; })
        << (infinite ? "<group name=\"town\"><group name=\"streets\">" : "")
        << layer("Colisiones", blocked) << layer("Objetos", [](int, int) { return 0; })
        << (infinite ? "</group></group>" : "") << "</map>\n";
    return platform::Utf8ToUtf16(path.string());
}

// Clicks play in the menu and runs until the game in the city is built.
Investigation& Play(Scenario& game) {
    game.Click(5, 700, 274);
    for (int tick = 5; tick < 100 && !game.InPlay(); ++tick) {
        game.RunToTick(tick);
    }
    EXPECT_NE(game.InPlay(), nullptr);
    return *game.InPlay();
}

// A whole game on a 30 x 20 map: the crowd, the view's limits, a murder
// unseen and the villain caught.
void PlayAWholeGame(Scenario& game) {
    Investigation& g = Play(game);
    ASSERT_EQ(g.GetCrowd()->people.size(), 10u);
    // Drawn from the tile set the map names beside it, not the game's data.
    ASSERT_NE(g.City()->tileSet, nullptr);

    // Nobody starts in the closed pocket, whose cell centres are 24 + 48 * (2..3)
    // from the map's left and top edges.
    const float left = -15 * kCell;
    const float top = -10 * kCell;
    for (const AVector2d& point : g.SpawnPoints()) {
        const bool inPocket = point.x > left + 2 * kCell && point.x < left + 4 * kCell &&
                              point.y > top + 2 * kCell && point.y < top + 4 * kCell;
        EXPECT_FALSE(inPocket) << point.x << "," << point.y;
    }
    EXPECT_EQ(g.SpawnPoints().size(), 28u * 18u - 12u - 4u);
    EXPECT_EQ(dynamic_cast<Villain&>(*g.VillainPerson()->behavior).victimDistance, 600);

    // The view never leaves the map, however far it scrolls (one way at a time).
    for (const int key : {platform::key::kLeft, platform::key::kUp}) {
        game.KeyDown(game.Tick() + 1, key);
        game.KeyUp(game.Tick() + 40, key);
        game.RunToTick(game.Tick() + 41);
    }
    EXPECT_EQ(g.Camera()->ViewX() - g.Camera()->view.halfWidth, left);
    EXPECT_EQ(g.Camera()->ViewY() - g.Camera()->view.halfHeight, top);

    // Looking into that corner, the villain finds a moment unseen.
    for (int minute = 0; minute < 5 && g.Victims() == 0; ++minute) {
        game.RunToTick(game.Tick() + 30 * 60);
    }
    ASSERT_GT(g.Victims(), 0);
    game.RunToTick(game.Tick() + 60);

    // A click on him, where the camera shows him, marks him, and Space catches him.
    g.Camera()->SetX(g.VillainPerson()->position->x);
    g.Camera()->SetY(g.VillainPerson()->position->y);
    game.RunToTick(game.Tick() + 1);
    AObject2d onScreen;
    g.Camera()->WorldToScreen(*g.VillainPerson()->position, onScreen);
    game.Click(game.Tick() + 1, onScreen.x, onScreen.y);
    game.RunToTick(game.Tick() + 2);
    ASSERT_EQ(g.Target(), g.VillainPerson());
    game.KeyDown(game.Tick() + 1, platform::key::kSpace);
    game.RunToTick(game.Tick() + 2);
    EXPECT_EQ(g.State(), GameTest::kWon);
}

TEST_F(ScenarioTest, AWholeGameOnASmallMapOfOnesOwnWithTenPeople) {
    PlayAWholeGame(Start(Scenario::kSeed, {WriteMap(directory, 30, 20, true), 10}));
}

// The same city as an infinite map, its chunks from (-15, -10) on, and the
// layers the game needs inside groups: the same game.
TEST_F(ScenarioTest, AWholeGameOnAnInfiniteMapWithItsLayersInGroups) {
    PlayAWholeGame(
        Start(Scenario::kSeed, {WriteMap(directory, 30, 20, true, Form::kInfiniteGrouped), 10}));
}

TEST_F(ScenarioTest, AMapSmallerThanTheViewSitsInItsMiddleAndTheVillainStillHunts) {
    Scenario& game = Start(Scenario::kSeed, {WriteMap(directory, 10, 6, false), 10});
    Investigation& g = Play(game);
    // The map is centred on the world's origin, and so is the view.
    game.KeyDown(game.Tick() + 1, platform::key::kRight);
    game.RunToTick(game.Tick() + 20);
    EXPECT_EQ(g.Camera()->ViewX(), 0);
    EXPECT_EQ(g.Camera()->ViewY(), 0);
    // Free cells span 7 x 3 cells between their centres: half of that apart.
    EXPECT_EQ(dynamic_cast<Villain&>(*g.VillainPerson()->behavior).victimDistance,
              (7 + 3) * kCell / 2);
}

TEST_F(ScenarioTest, AMapTooSmallForTheCrowdSaysSoInOneLine) {
    const std::u16string map = WriteMap(directory, 10, 6, false);
    Scenario& game = Start(Scenario::kSeed, {map, 41});
    game.Click(5, 700, 274);
    try {
        game.RunToTick(100);
        FAIL() << "the game was built";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(std::string(error.what()),
                  platform::Utf16ToUtf8(map) +
                      ": the map cannot be played: layer \"Colisiones\" leaves 32 free cells "
                      "that people can walk between, fewer than the crowd of 41; leave more "
                      "cells empty there, or play with a smaller --crowd");
    }
}

}  // namespace
