/*
 * Tests ADrawable on a headless device: defaults, alpha, placement through a camera, tweens
 * driving fields, and mouse dragging. Draws go to a RecordingResource that keeps each call's
 * position, rotation and alpha for the tests to read. The fixture places a 40 x 20 drawable
 * centred at (100, 50), and DragTest makes it draggable and adds input helpers. Dragging involves
 * the static ADrawable::dragInProgress, shared by all drawables, so the order of updates decides
 * which drawable takes a press.
 */
#include "framework/adrawable.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/acamera.h"
#include "framework/ascene.h"
#include "headless_test.h"
#include "recording.h"

namespace {

namespace key = platform::key;

class DrawableTest : public HeadlessTest {
  protected:
    DrawableTest() {
        drawable.resource = resource;
        drawable.position->x = 100;
        drawable.position->y = 50;
        drawable.position->halfWidth = 20;
        drawable.position->halfHeight = 10;
    }

    // Shared with drawable.resource, so the test can inspect the recorded draws after Render.
    std::shared_ptr<RecordingResource> resource = std::make_shared<RecordingResource>();
    ADrawable drawable;
};

TEST_F(DrawableTest, InitialiserGivesWorkingValues) {
    ADrawable fresh;
    EXPECT_TRUE(fresh.active);
    EXPECT_TRUE(fresh.visible);
    EXPECT_EQ(fresh.alpha, 1);
    EXPECT_TRUE(fresh.dragHorizontal && fresh.dragVertical);
    EXPECT_FALSE(fresh.draggable || fresh.dragging || fresh.snapToMouse);
    ASSERT_TRUE(fresh.position && fresh.screenRect);
    EXPECT_NE(fresh.position, fresh.screenRect);
    EXPECT_EQ(fresh.GetScreenRect(), fresh.screenRect);
    EXPECT_FALSE(fresh.resource);
    EXPECT_TRUE(fresh.name.empty());
}

TEST_F(DrawableTest, AlphaWithinRangeIsSetForTheDrawAndRestored) {
    const struct {
        float alpha, drawnWith;
    } cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {1.5f, 0.25f}, {-1, 0.25f}};
    for (const auto& c : cases) {
        resource->draws.clear();
        device.graphics.SetAlpha(0.25f);
        drawable.alpha = c.alpha;
        drawable.Render(nullptr);
        ASSERT_EQ(resource->draws.size(), 1u);
        EXPECT_EQ(resource->draws[0].alpha, c.drawnWith) << c.alpha;
        EXPECT_EQ(device.graphics.GetAlpha(), 0.25f) << c.alpha;
    }
}

TEST_F(DrawableTest, RenderPlacesThroughTheCamera) {
    drawable.rotation = 30;
    // Without a camera, the draw is recorded at the world position.
    drawable.Render(nullptr);
    ASSERT_EQ(resource->draws.size(), 1u);
    EXPECT_EQ(resource->draws[0].x, 100);
    EXPECT_EQ(resource->draws[0].y, 50);
    EXPECT_EQ(resource->draws[0].rotation, 30);

    ACamera camera;
    camera.Init(800, 430);
    camera.SetX(450.5f);
    camera.viewportOrigin = AVector2d(0, 50);
    drawable.position->x = 100.7f;
    // The centre 450.5 puts the view's left at 50.5, so x 100.7 lies 50.2 in and floors to 50. y
    // 50, with the view's top at 0 and the origin 50 down, gives 100.
    drawable.Render(&camera);
    ASSERT_EQ(resource->draws.size(), 2u);
    EXPECT_EQ(resource->draws[1].x, 50);
    EXPECT_EQ(resource->draws[1].y, 100);
    EXPECT_EQ(drawable.screenRect->x, 50);
}

TEST_F(DrawableTest, OutsideTheViewDrawsNothingAndKeepsTheLastScreenPlace) {
    ACamera camera;
    camera.Init(800, 430);
    // The first render, with the camera centred at 400, draws and records screen x 100. After
    // centring at 2000, the drawable is out of view, so nothing is drawn and screenRect keeps 100.
    drawable.Render(&camera);
    camera.SetX(2000);
    drawable.position->x = 150;
    drawable.Render(&camera);
    EXPECT_EQ(resource->draws.size(), 1u);
    EXPECT_EQ(drawable.screenRect->x, 100);
}

TEST_F(DrawableTest, WithoutAResourceItIsPlacedButDrawsNothing) {
    drawable.resource = nullptr;
    drawable.Render(nullptr);
    EXPECT_EQ(drawable.screenRect->x, 100);
    EXPECT_EQ(drawable.screenRect->y, 50);
    EXPECT_TRUE(device.graphics.Quads().empty());
}

TEST_F(DrawableTest, RunningTweensDriveTheirFields) {
    const auto& cubic = TweenEquationCubic::Shared();
    drawable.tweenX = std::make_shared<Tween>();
    drawable.tweenY = std::make_shared<Tween>();
    drawable.tweenRotation = std::make_shared<Tween>();
    drawable.tweenAlpha = std::make_shared<Tween>();
    // Each tween runs 500 ms from time 0 with cubic ease-in. At 250 ms the progress is 0.5³ =
    // 0.125, which gives x 12.5, y 25, rotation 45 and alpha 1 - 0.125 = 0.875.
    drawable.tweenX->StartTween(0, 100, 500, cubic.easeIn);
    drawable.tweenY->StartTween(0, 200, 500, cubic.easeIn);
    drawable.tweenRotation->StartTween(0, 360, 500, cubic.easeIn);
    drawable.tweenAlpha->StartTween(1, 0, 500, cubic.easeIn);
    SetGameTime(250);
    drawable.position->x = 999;  // overridden by the running tween
    drawable.Update(0, nullptr, nullptr);
    EXPECT_EQ(drawable.position->x, 12.5f);
    EXPECT_EQ(drawable.position->y, 25);
    EXPECT_EQ(drawable.rotation, 45);
    EXPECT_EQ(drawable.alpha, 0.875f);

    SetGameTime(600);
    // At 600 ms every tween is past its end and has set its final value.
    drawable.Update(0, nullptr, nullptr);
    drawable.position->x = 7;  // a finished tween lets go of its field
    drawable.Update(0, nullptr, nullptr);
    EXPECT_EQ(drawable.position->x, 7);
    EXPECT_EQ(drawable.position->y, 200);
}

class DragTest : public DrawableTest {
  protected:
    DragTest() { drawable.draggable = true; }

    void Mouse(float x, float y) { device.input.MoveMouse(x, y); }
    void Press() { device.input.Press(key::kMouseLeft); }
    // Released in a later tick than the press, as the loop clears the hits after each.
    void Release() {
        device.input.ClearHits();
        device.input.Release(key::kMouseLeft);
    }
};

TEST_F(DragTest, FollowsTheMouseUntilReleased) {
    // The mouse is (5, 2) from the centre, inside the half sizes 20 x 10. The grab offset is kept:
    // moving to (125.7, 62.2) puts the centre at (120.7, 60.2), while lastMouse stores the floored
    // mouse.
    Mouse(105, 52);
    Press();
    drawable.Update(0, nullptr, nullptr);
    EXPECT_TRUE(drawable.dragging);
    EXPECT_TRUE(ADrawable::dragInProgress);

    Mouse(125.7f, 62.2f);
    drawable.Update(0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(drawable.position->x, 120.7f);
    EXPECT_FLOAT_EQ(drawable.position->y, 60.2f);
    EXPECT_EQ(drawable.lastMouseX, 125);
    EXPECT_EQ(drawable.lastMouseY, 62);

    Release();
    Mouse(300, 300);
    drawable.Update(0, nullptr, nullptr);
    EXPECT_FALSE(drawable.dragging);
    EXPECT_FALSE(ADrawable::dragInProgress);
    EXPECT_FLOAT_EQ(drawable.position->x, 120.7f);
}

TEST_F(DragTest, LockedAxesStayPut) {
    // With dragHorizontal off, only y follows the mouse.
    drawable.dragHorizontal = false;
    Mouse(100, 50);
    Press();
    drawable.Update(0, nullptr, nullptr);
    Mouse(130, 70);
    drawable.Update(0, nullptr, nullptr);
    EXPECT_EQ(drawable.position->x, 100);
    EXPECT_EQ(drawable.position->y, 70);
}

// Both cover the same area. The first one updated takes the drag and sets dragInProgress, so the
// second marks the press as outside.
TEST_F(DragTest, OnlyTheFirstUpdatedOfTwoOverlappingDrawablesDrags) {
    ADrawable other;
    other.draggable = true;
    other.position->Copy(*drawable.position);
    other.position->halfWidth = 20;
    other.position->halfHeight = 10;
    Mouse(100, 50);
    Press();
    drawable.Update(0, nullptr, nullptr);
    other.Update(0, nullptr, nullptr);
    EXPECT_TRUE(drawable.dragging);
    EXPECT_FALSE(other.dragging);
    EXPECT_TRUE(other.pressedOutside);

    Release();
    drawable.Update(0, nullptr, nullptr);
    other.Update(0, nullptr, nullptr);
    EXPECT_FALSE(other.pressedOutside);
    // The release cleared pressedOutside; now other is updated first and takes the press.
    Press();
    other.Update(0, nullptr, nullptr);
    drawable.Update(0, nullptr, nullptr);
    EXPECT_TRUE(other.dragging) << "the next press goes to whoever is updated first";
    EXPECT_FALSE(drawable.dragging);
}

TEST_F(DragTest, APressOutsideNeverPicksUpUntilReleased) {
    // A press that starts outside sets pressedOutside, and moving onto the drawable while holding
    // it does not pick it up.
    Mouse(300, 300);
    Press();
    drawable.Update(0, nullptr, nullptr);
    EXPECT_TRUE(drawable.pressedOutside);
    Mouse(100, 50);
    drawable.Update(0, nullptr, nullptr);
    EXPECT_FALSE(drawable.dragging);

    Release();
    drawable.Update(0, nullptr, nullptr);
    EXPECT_FALSE(drawable.pressedOutside);
    Press();
    drawable.Update(0, nullptr, nullptr);
    EXPECT_TRUE(drawable.dragging);
}

// The view's left and top are (600, 285), and the viewport starts 50 pixels down, so world (700,
// 300) shows at screen (100, 65). The half sizes 20 x 10 make the pick box x 80 to 120 and y 55 to
// 75, edges included.
TEST_F(DragTest, PicksInScreenSpaceThroughTheSceneCameras) {
    AScene scene;
    scene.InitScene();
    auto camera = std::make_shared<ACamera>();
    camera->Init(800, 430);
    camera->SetX(1000);
    camera->SetY(500);
    camera->viewportOrigin = AVector2d(0, 50);
    scene.cameras.push_back(camera);
    drawable.position->x = 700;
    drawable.position->y = 300;
    drawable.snapToMouse = true;
    // On screen the drawable's centre is at (100, 65).
    const struct {
        float mouseX, mouseY;
        bool picks;
    } cases[] = {{700, 300, false}, {81, 56, true}, {120, 75, true}, {121, 65, false}};
    for (const auto& c : cases) {
        // Each case first releases and updates so the previous drag ends. The position is then
        // reset, since a snap moved it.
        Release();
        drawable.Update(0, &scene, nullptr);
        drawable.position->x = 700;
        drawable.position->y = 300;
        Mouse(c.mouseX, c.mouseY);
        Press();
        drawable.Update(0, &scene, nullptr);
        EXPECT_EQ(drawable.dragging, c.picks) << c.mouseX << "," << c.mouseY;
        if (c.picks) {
            // Snapped: the centre jumped to the world point under the mouse.
            EXPECT_EQ(drawable.position->x, 600 + c.mouseX);
            EXPECT_EQ(drawable.position->y, 285 + c.mouseY - 50);
        }
    }
}

}  // namespace
