#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/input.h"
#include "platform/random.h"
#include "scenario.h"

namespace {

using platform::headless::DrawCall;

// Everything a frame drew, as text, so that whole runs can be compared.
std::string Describe(const std::vector<DrawCall>& frame) {
    std::ostringstream out;
    for (const auto& call : frame) {
        out << call.texture << " blend " << call.blend << ":";
        for (const auto& quad : call.quads) {
            out << " [" << quad.Left() << "," << quad.Top() << "," << quad.Right() << ","
                << quad.Bottom() << " " << quad.red << "," << quad.green << "," << quad.blue << ","
                << quad.alpha << "]";
        }
        out << "\n";
    }
    return out.str();
}

bool DrewWholeCanvas(const std::vector<DrawCall>& frame, const std::string& texture) {
    for (const auto& call : frame) {
        for (const auto& quad : call.quads) {
            if (quad.picture == texture && quad.Left() == 0 && quad.Top() == 0 &&
                quad.Right() == 800 && quad.Bottom() == 480) {
                return true;
            }
        }
    }
    return false;
}

// The start as a player sees it: the loading picture is loaded and kept, the
// menu loads in two frames behind it, one frame warms every picture up behind
// the clear colour, and the menu's background fills the canvas from the next
// frame on.
TEST_F(ScenarioTest, StartLoadsTheLoadingPictureAndShowsTheMenu) {
    Scenario& game = Start();
    game.RunToTick(0);
    ASSERT_NE(game.Game().loadingImage, nullptr);
    EXPECT_EQ(game.Game().loadingImage->Width(), 800);
    EXPECT_EQ(game.Game().sceneId, 1);
    EXPECT_EQ(game.Game().UpdateRate(), 30);
    EXPECT_EQ(platform::RandomSeed(), Scenario::kSeed);
    EXPECT_FALSE(DrewWholeCanvas(game.Frame(), "bg.png"));

    game.RunToTick(3);
    EXPECT_TRUE(DrewWholeCanvas(game.Frame(), "bg.png"));
    EXPECT_FALSE(DrewWholeCanvas(game.Frame(), "loading.jpg"));

    // A switch releases the menu's pictures but keeps the loading picture.
    game.At(10, [&] { game.Game().SetScene(1); });
    game.RunToTick(13);
    EXPECT_EQ(game.Tick(), 13);
    EXPECT_EQ(game.Device().graphics.LoadCount("loading.jpg"), 1);
    EXPECT_EQ(game.Device().graphics.LoadCount("bg.png"), 2);
    EXPECT_TRUE(DrewWholeCanvas(game.Frame(), "bg.png"));
    // The start loads the one effect before a wrong accusation needs it.
    const auto& sounds = game.Sounds();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const auto& event) {
        return event.kind == platform::headless::AudioEvent::Kind::kOpen &&
               event.name == "loselife.wav";
    }));
}

// Where the window keeps its picture, as a real one does, a menu that
// nothing changes is drawn once and then rests; a change of what it shows
// (the effects switch lit under the pointer, pressed, flipped) and a window
// that must show its picture again (exposed) each draw one new frame.
TEST_F(ScenarioTest, AnUnchangedMenuDrawsNoNewFrame) {
    Scenario& game = Start();
    auto& window = game.Device().window;
    game.Device().graphics.SetKeepsLastFrame(true);
    game.MoveMouse(1, 100, 100);
    game.RunToTick(10);
    const int presents = window.Presents();
    game.MoveMouse(20, 200, 120);  // over nothing that changes
    game.RunToTick(60);
    EXPECT_EQ(window.Presents(), presents);

    game.MoveMouse(65, 772, 28);
    game.RunToTick(68);
    EXPECT_EQ(window.Presents(), presents + 1);
    game.Click(70, 772, 28);
    game.RunToTick(75);
    EXPECT_EQ(window.Presents(), presents + 3);
    game.At(90, [&] { window.Expose(); });
    game.RunToTick(120);
    EXPECT_EQ(window.Presents(), presents + 4);
}

// Play hides the menu behind the loading picture while the city is built a
// step a frame, and the city replaces it once it stands.
TEST_F(ScenarioTest, PlayShowsTheLoadingPictureUntilTheCityStands) {
    Scenario& game = Start();
    game.Click(5, 700, 274);
    game.RunToTick(6);
    int loadingFrames = 0;
    for (int tick = 7; tick < 100 && !game.InPlay(); ++tick) {
        game.RunToTick(tick);
        if (!game.InPlay()) {
            EXPECT_TRUE(DrewWholeCanvas(game.Frame(), "loading.jpg")) << "tick " << tick;
            ++loadingFrames;
        }
    }
    ASSERT_TRUE(game.InPlay());
    EXPECT_GT(loadingFrames, 0);
    game.RunToTick(game.Tick() + 2);
    EXPECT_EQ(game.Game().sceneId, 0);
    EXPECT_FALSE(DrewWholeCanvas(game.Frame(), "loading.jpg"));
    EXPECT_TRUE(std::any_of(game.Frame().begin(), game.Frame().end(), [](const DrawCall& call) {
        return std::any_of(call.quads.begin(), call.quads.end(),
                           [](const auto& quad) { return quad.picture == "tileset_1.png"; });
    }));
}

// Input lands on the tick it is scripted for, however the loop's passes fall.
TEST_F(ScenarioTest, ScriptedInputArrivesOnItsTick) {
    Scenario& game = Start();
    game.Click(5, 120, 80);
    game.KeyDown(8, platform::key::kEscape);
    game.KeyUp(9, platform::key::kEscape);
    const auto& input = game.Device().input;
    struct Seen {
        bool mouse, escape;
        int escapeHits;
        float x, y;
    };
    std::vector<Seen> seen;
    for (int tick = 1; tick <= 10; ++tick) {
        game.RunToTick(tick - 1);
        // Looked at just before the tick runs, the way the tick's own code reads it.
        game.At(tick, [&] {
            seen.push_back({input.KeyDown(platform::key::kMouseLeft),
                            input.KeyDown(platform::key::kEscape),
                            input.KeyHit(platform::key::kEscape), input.MouseX(), input.MouseY()});
        });
    }
    game.RunToTick(10);
    ASSERT_EQ(seen.size(), 10u);
    for (int tick = 1; tick <= 10; ++tick) {
        const Seen& s = seen[static_cast<std::size_t>(tick - 1)];
        EXPECT_EQ(s.mouse, tick == 5) << tick;
        EXPECT_EQ(s.escape, tick == 8) << tick;
        EXPECT_EQ(s.escapeHits, tick == 8 ? 1 : 0) << tick;
        EXPECT_EQ(s.x, tick >= 5 ? 120 : 0) << tick;
        EXPECT_EQ(s.y, tick >= 5 ? 80 : 0) << tick;
    }
}

// The same seed and script give the same game, frame for frame; a restart
// on the same state file starts over from a clean process state.
TEST_F(ScenarioTest, AScriptedGameReplaysIdentically) {
    const auto play = [&] {
        Scenario& game = Start();
        game.Click(20, 400, 240);
        game.KeyDown(30, platform::key::kSpace);
        game.KeyUp(31, platform::key::kSpace);
        std::string record;
        for (int tick = 0; tick <= 45; ++tick) {
            game.RunToTick(tick);
            record += "tick " + std::to_string(game.Tick()) + "\n" + Describe(game.Frame());
        }
        return record + "loads " + std::to_string(game.Device().graphics.LoadCount("bg.png"));
    };
    const std::string first = play();
    EXPECT_NE(first.find("bg.png"), std::string::npos);
    EXPECT_EQ(play(), first);
}

}  // namespace
