/*
 * Tests AUIButton's pointer state machine, its active area and its sizing, using pictures that
 * only report a size and a listener that records events. The fixture gives a button id 42 and 100
 * x 40 pictures for the normal, pressed and hovered states, centred at (200, 300). Step moves the
 * pointer, runs one Update and then clears input hits. The tests check the state and picture that
 * each pointer sequence leaves, where the edges of the active area fall, how shown pictures set
 * the half size, and how each camera maps the pointer into its world before the button tests it.
 */
#include "framework/auibutton.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/acamera.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "ui_test.h"

namespace {

// Draws nothing; its size is all the button reads from it.
class Picture : public ADrawableResource {
  public:
    Picture(int width, int height) : width_(width), height_(height) {}
    void Draw(float, float, float) override {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }

  private:
    int width_;
    int height_;
};

class Listener : public AUIEventManager {
  public:
    // Records each id and event pair the button reports, in order.
    void OnButtonEvent(int id, int event) override { events.push_back({id, event}); }
    std::vector<std::pair<int, int>> events;
};

// Remembers every pointer test.
class ProbedButton : public AUIButton {
  public:
    void HandlePointer(int x, int y) override {
        // Records the coordinates before the real test, so a test can count the pointer tests one
        // Update makes and see in which space they were made.
        tests.push_back({x, y});
        AUIButton::HandlePointer(x, y);
    }
    std::vector<std::pair<int, int>> tests;
};

class ButtonTest : public UiTest {
  protected:
    ButtonTest() {
        button.Setup(&listener, 42);
        button.SetStateImage(AUIButton::kNormal, normal);
        button.SetStateImage(AUIButton::kPressed, pressed);
        button.SetStateImage(AUIButton::kHovered, hover);
        button.position->x = 200;
        button.position->y = 300;
    }

    // One update with the pointer at (x, y) and the left button held or not.
    void Step(float x, float y, bool down) {
        Pointer(x, y, down);
        button.Update(33, nullptr, nullptr);
        // Clears this step's hits so they do not carry into the next step.
        device.input.ClearHits();
    }

    std::shared_ptr<Picture> normal = std::make_shared<Picture>(100, 40);
    std::shared_ptr<Picture> pressed = std::make_shared<Picture>(100, 40);
    std::shared_ptr<Picture> hover = std::make_shared<Picture>(100, 40);
    Listener listener;
    ProbedButton button;
};

TEST_F(ButtonTest, ClickNeedsAPressThatStartsOnTheButtonAndAReleaseOnIt) {
    constexpr int kNormal = AUIButton::kNormal;
    constexpr int kPressed = AUIButton::kPressed;
    constexpr int kHovered = AUIButton::kHovered;
    struct Move {
        float x;
        bool down;
        int state;
    };
    // Each move puts the pointer at x, with y 300, the left button down or up, and names the state
    // that must follow; 200 is over the button and 400 outside. A click needs a press that starts
    // over the button and a release over it, and a held press reports only once.
    const struct {
        const char* name;
        std::vector<Move> moves;
        std::size_t clicks;
    } cases[] = {
        {"press, release",
         {{200, false, kHovered}, {200, true, kPressed}, {200, false, kHovered}},
         1},
        {"press, leave, release",
         {{200, true, kPressed}, {400, true, kPressed}, {400, false, kNormal}},
         0},
        {"press, leave, return, release",
         {{200, true, kPressed},
          {400, true, kPressed},
          {200, true, kPressed},
          {200, false, kHovered}},
         1},
        {"press elsewhere, move on, release",
         {{400, true, kNormal},
          {200, true, kHovered},
          {200, false, kHovered},
          {400, false, kNormal}},
         0},
        {"held press clicks once",
         {{200, true, kPressed},
          {200, true, kPressed},
          {200, false, kHovered},
          {200, false, kHovered}},
         1},
    };
    for (const auto& c : cases) {
        listener.events.clear();
        for (const auto& move : c.moves) {
            Step(move.x, 300, move.down);
            EXPECT_EQ(button.GetState(), move.state) << c.name << " at " << move.x;
            EXPECT_EQ(button.resource, button.GetStateImage(move.state)) << c.name;
        }
        ASSERT_EQ(listener.events.size(), c.clicks) << c.name;
        for (const auto& event : listener.events) {
            // Every click arrives as event 1 for id 42.
            EXPECT_EQ(event, std::make_pair(42, 1));
        }
    }
}

TEST_F(ButtonTest, TheWholePictureWithItsEdgesIsActive) {
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{150, 300, true}, {250, 300, true}, {149, 300, false}, {251, 300, false},
                 {200, 280, true}, {200, 320, true}, {200, 279, false}, {200, 321, false},
                 {150, 280, true}, {250, 320, true}};
    for (const auto& c : cases) {
        // Cleared so that each probe shows only its own result.
        button.hovered = false;
        button.HandlePointer(c.x, c.y);
        EXPECT_EQ(button.hovered, c.inside) << c.x << "," << c.y;
    }
    // The mouse position is truncated toward zero before the test.
    Step(250.9f, 320.9f, false);
    EXPECT_TRUE(button.hovered);
}

TEST_F(ButtonTest, PicturesSetTheShownStateAndSize) {
    AUIButton plain;
    plain.Setup(nullptr, 1);
    // A button with no pictures shows none, and setting only the pressed picture does not change
    // what is shown.
    EXPECT_EQ(plain.GetStateImage(AUIButton::kNormal), nullptr);
    plain.SetStateImage(AUIButton::kPressed, pressed);
    EXPECT_EQ(plain.resource, nullptr);
    plain.SetStateImage(AUIButton::kNormal, std::make_shared<Picture>(31, 17));
    // 31 x 17 gives half sizes 15 and 8, rounded down.
    EXPECT_EQ(plain.position->halfWidth, 15);
    EXPECT_EQ(plain.position->halfHeight, 8);
    plain.SetStateImage(AUIButton::kNormal, normal);
    // Setting another normal picture keeps half width 15; the size follows only once an Update
    // shows it, as below.
    EXPECT_EQ(plain.position->halfWidth, 15);
    // State 9 stores nothing, and state 0 has no picture.
    plain.SetStateImage(9, normal);
    EXPECT_EQ(plain.GetStateImage(9), nullptr);
    EXPECT_EQ(plain.GetStateImage(0), nullptr);

    // Without a hover picture nothing shows under the pointer, and the last
    // size stays until a picture comes back.
    plain.position->x = 100;
    plain.position->y = 100;
    device.input.MoveMouse(100, 100);
    plain.Update(33, nullptr, nullptr);
    EXPECT_EQ(plain.GetState(), AUIButton::kHovered);
    EXPECT_EQ(plain.resource, nullptr);
    device.input.MoveMouse(500, 100);
    plain.Update(33, nullptr, nullptr);
    EXPECT_EQ(plain.resource, normal);
    EXPECT_EQ(plain.position->halfWidth, 50);
    // No listener: a click is simply not reported.
    Pointer(100, 100, true);
    plain.Update(33, nullptr, nullptr);
    device.input.ClearHits();
    Pointer(100, 100, false);
    plain.Update(33, nullptr, nullptr);
    EXPECT_FALSE(plain.pressed);
}

// Each camera is 400 x 480, centred on world x 1000 and 2000, with viewport origins 0 and 400. The
// pointer at 450 maps to 450 - 0 + 1000 - 200 = 1250 and to 450 - 400 + 2000 - 200 = 1850.
// worldPointer keeps the fraction from the last camera.
TEST_F(ButtonTest, OnePointerTestPerCameraInItsWorldUnlessTheLayerIgnoresCameras) {
    AScene scene;
    scene.InitScene();
    for (const float originX : {0.0f, 400.0f}) {
        auto camera = std::make_shared<ACamera>();
        camera->Init(400, 480);
        camera->SetX(originX == 0 ? 1000 : 2000);
        camera->viewportOrigin.x = originX;
        scene.cameras.push_back(camera);
    }
    ALayer layer;
    layer.Init();
    device.input.MoveMouse(450.7f, 30.2f);
    button.Update(33, &scene, &layer);
    EXPECT_EQ(button.tests, (std::vector<std::pair<int, int>>{{1250, 30}, {1850, 30}}));
    EXPECT_FLOAT_EQ(button.worldPointer.x, 1850.7f);

    button.tests.clear();
    // A layer that ignores cameras tests once, in screen coordinates.
    layer.ignoreCamera = true;
    button.Update(33, &scene, &layer);
    EXPECT_EQ(button.tests, (std::vector<std::pair<int, int>>{{450, 30}}));

    class FixedPointer : public AUIButtonMouseListener {
      public:
        int PointerX() override { return 200; }
        int PointerY() override { return 290; }
    } source;
    button.tests.clear();
    button.pointerSource = &source;
    // A pointer source replaces the mouse. With no layer the cameras still apply: 200 maps to 1000
    // and to 1600.
    button.Update(33, &scene, nullptr);
    EXPECT_EQ(button.tests, (std::vector<std::pair<int, int>>{{1000, 290}, {1600, 290}}));
    // With no scene the point is tested as given, and (200, 290) lies inside.
    button.Update(33, nullptr, nullptr);
    EXPECT_EQ(button.tests.back(), std::make_pair(200, 290));
    EXPECT_TRUE(button.hovered);
}

}  // namespace
