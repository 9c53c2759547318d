/*
 * Checks that a city map missing either of its two required tile layers cannot be played:
 * BuildGame throws a platform::RuntimeError whose single-line message names crimecity.tmx, and the
 * investigation stays unbuilt.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framework/atiledscene.h"
#include "game/gametest.h"
#include "game/investigation.h"
#include "gamestate_test.h"
#include "platform/runtimeerror.h"

namespace {

using CityMap = GameStateTest;

// A city whose map lacks the layer people walk in, or the one that blocks
// them, cannot be played: the game stops with one line naming the map.
TEST_F(CityMap, WithoutItsObjectsOrCollisionLayerTheGameStopsNamingTheMap) {
    device.graphics.AddImage("tileset_1.png", 48, 48);
    for (const char* layer : {"Colisiones", "Objetos"}) {
        // A 2 x 2 map of 48 px tiles with one tileset and only the layer under test, overwriting
        // the previous round's file.
        std::ofstream(directory.path / "data" / "crimecity.tmx")
            << "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"48\" "
               "tileheight=\"48\"><tileset firstgid=\"1\" tilewidth=\"48\" tileheight=\"48\">"
               "<image source=\"tileset_1.png\" width=\"48\" height=\"48\"/></tileset>"
               "<layer name=\""
            << layer
            << "\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,0,0,1</data></layer></map>";
        GameTest game;
        game.Init(1);
        game.SetScene(0);
        ATiledScene& city = *game.investigation->City();
        // The city loads in steps, and the build needs the map fully loaded.
        while (!city.IsLoaded()) {
            city.LoadingProgress();
        }
        try {
            game.BuildGame();
            ADD_FAILURE() << "a map with only " << layer << " was played";
        } catch (const platform::RuntimeError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("crimecity.tmx"), std::string::npos) << text;
            EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        }
        // Checked after the throw: the failed build leaves Built false.
        EXPECT_FALSE(game.investigation->Built());
    }
}

}  // namespace
