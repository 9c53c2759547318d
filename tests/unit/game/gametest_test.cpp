#include "game/gametest.h"

#include <gtest/gtest.h>

#include "platform/headless/device.h"
#include "platform/random.h"

namespace {

class GameTestTest : public ::testing::Test {
  protected:
    GameTestTest() {
        device.graphics.AddImage("loading.jpg", 800, 480);
        device.graphics.AddImage("bg.png", 800, 480);
    }

    // Starting the game loads its fonts and the people's pictures.
    platform::headless::Device device{"headless.state", SHIPPED_DATA "/"};
};

// The loading picture covers the canvas from its corner whatever the
// progress, and a game without its picture draws nothing rather than failing.
TEST_F(GameTestTest, LoadingScreenIsTheLoadingPictureAtAnyProgress) {
    GameTest game;
    game.Init(7);
    game.OnStart();
    EXPECT_EQ(platform::RandomSeed(), 7u);
    for (int progress : {0, 37, 99}) {
        device.graphics.Reset();
        device.graphics.BeginFrame();
        game.RenderLoading(progress);
        device.graphics.EndFrame();
        const auto quads = device.graphics.Quads();
        ASSERT_EQ(quads.size(), 1u) << progress;
        EXPECT_EQ(device.graphics.Calls()[0].texture, "loading.jpg");
        EXPECT_EQ(quads[0].Left(), 0);
        EXPECT_EQ(quads[0].Top(), 0);
        EXPECT_EQ(quads[0].Right(), 800);
        EXPECT_EQ(quads[0].Bottom(), 480);
    }

    game.loadingImage = nullptr;
    device.graphics.Reset();
    game.RenderLoading(0);
    EXPECT_TRUE(device.graphics.Quads().empty());
}

}  // namespace
