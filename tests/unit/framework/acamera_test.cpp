/*
 * Tests ACamera with an 800 x 430 view: centring, flooring and clamping of the centre, and easing
 * towards a target. It also covers conversions between world, view and screen, visibility, and the
 * scissor rectangle. The fixture's camera starts centred on its own size, at (400, 215), with no
 * limits. Tests set the centre with SetX and SetY and read it back with ViewX and ViewY.
 */
#include "framework/acamera.h"

#include <gtest/gtest.h>

#include "headless_test.h"

namespace {

class CameraTest : public HeadlessTest {
  protected:
    CameraTest() { camera.Init(800, 430); }

    ACamera camera;
};

TEST_F(CameraTest, InitCentresTheViewOnItsOwnSize) {
    ACamera odd;
    // The expected numbers halve each size with integer division: 801 / 2 = 400 and 431 / 2 = 215,
    // for a view of 800 x 430.
    odd.Init(801, 431);
    EXPECT_EQ(odd.view.x, 400);
    EXPECT_EQ(odd.view.y, 215);
    EXPECT_EQ(odd.ViewWidth(), 800);
    EXPECT_EQ(odd.ViewHeight(), 430);
    EXPECT_FALSE(odd.limited);
}

TEST_F(CameraTest, SetWithoutLimitsFloors) {
    const struct {
        float wanted, centre;
    } cases[] = {{100.7f, 100}, {-0.5f, -1}, {3, 3}, {-1234.9f, -1235}};
    for (const auto& c : cases) {
        camera.SetX(c.wanted);
        camera.SetY(c.wanted);
        EXPECT_EQ(camera.ViewX(), c.centre) << c.wanted;
        EXPECT_EQ(camera.ViewY(), c.centre) << c.wanted;
    }
}

TEST_F(CameraTest, LimitsClampWithoutRounding) {
    // The centre is kept half a view inside the limits: x in [0.5 + 400, 2000 - 400] = [400.5,
    // 1600] and y in [-100 + 215, 1000.25 - 215] = [115, 785.25]. Clamped values keep their
    // fractions, while a centre inside the limits is floored.
    camera.SetLimits(0.5f, -100, 2000, 1000.25f);
    const struct {
        const char* what;
        float wantedX, wantedY, x, y;
    } cases[] = {
        {"inside", 1000.7f, 500.2f, 1000, 500},
        {"past the left and top", -50, -50, 400.5f, 115},
        {"past the right and bottom", 1900, 1900, 1600, 785.25f},
    };
    for (const auto& c : cases) {
        camera.SetX(c.wantedX);
        camera.SetY(c.wantedY);
        EXPECT_EQ(camera.ViewX(), c.x) << c.what;
        EXPECT_EQ(camera.ViewY(), c.y) << c.what;
    }
    camera.ClearLimits();
    camera.SetX(-50);
    EXPECT_EQ(camera.ViewX(), -50);
}

// The limits, 500 x 300, are smaller than the view, and the view is expected to sit on their left
// and top edges.
TEST_F(CameraTest, ViewWiderThanItsLimitsSitsAgainstTheLeftAndTop) {
    camera.SetLimits(0, 0, 500, 300);
    camera.SetX(250);
    camera.SetY(150);
    EXPECT_EQ(camera.view.Left(), 0);
    EXPECT_EQ(camera.view.Top(), 0);
}

TEST_F(CameraTest, MoveTowards) {
    const struct {
        const char* what;
        float fromX, targetX, targetY;
        bool moved;
        float x;
    } cases[] = {
        {"a tenth of the way", 400, 500, 215, true, 410},
        {"under a pixel forward is undone by the floor", 400, 400.5f, 215, false, 400},
        {"under a pixel backward moves a whole pixel", 400, 399.5f, 215, true, 399},
        {"onto its own centre", 400, 400, 215, false, 400},
    };
    for (const auto& c : cases) {
        camera.SetX(c.fromX);
        camera.SetY(215);
        EXPECT_EQ(camera.MoveTowards(AVector2d(c.targetX, c.targetY), 0.1f, 1e8f, 0.05f), c.moved)
            << c.what;
        EXPECT_EQ(camera.ViewX(), c.x) << c.what;
        EXPECT_EQ(camera.ViewY(), 215) << c.what;
    }
}

TEST_F(CameraTest, MoveTowardsCapsTheStep) {
    camera.SetX(0);
    camera.SetY(0);
    // Half of the 500-long way to (300, 400) is 250, capped at 50 along the same direction, which
    // gives (30, 40).
    EXPECT_TRUE(camera.MoveTowards(AVector2d(300, 400), 0.5f, 50, 0.05f));
    EXPECT_EQ(camera.ViewX(), 30);
    EXPECT_EQ(camera.ViewY(), 40);
}

TEST_F(CameraTest, MoveTowardsNeverCrawlsBelowTheMinimumStep) {
    const struct {
        const char* what;
        float targetX, x;
    } cases[] = {
        {"closer than the minimum lands on the target", 603, 603},
        {"further moves the minimum", 620, 605},
    };
    // With a minimum step of 5: a target 3 away is closer than that, so the camera lands on it; a
    // target 20 away gives a tenth of 2, raised to 5.
    for (const auto& c : cases) {
        camera.SetX(600);
        camera.SetY(40);
        EXPECT_TRUE(camera.MoveTowards(AVector2d(c.targetX, 40), 0.1f, 1e8f, 5)) << c.what;
        EXPECT_EQ(camera.ViewX(), c.x) << c.what;
    }
}

TEST_F(CameraTest, ConversionsBetweenWorldAndScreen) {
    camera.SetX(1000);
    camera.SetY(500);
    // With centre (1000, 500), the view's left and top are (600, 285). (700.6, 300.2) lies 100.6
    // and 15.2 into the view. Adding the origin gives 111.1 and 35.9, floored to 111 and 35.
    // ScreenToWorld and WorldToView are expected to subtract exactly, without rounding.
    camera.viewportOrigin = AVector2d(10.5f, 20.7f);

    AVector2d screen;
    camera.WorldToScreen(AVector2d(camera.view.Left(), camera.view.Top()), screen);
    EXPECT_EQ(screen.x, 10);
    EXPECT_EQ(screen.y, 20);
    camera.WorldToScreen(AVector2d(700.6f, 300.2f), screen);
    EXPECT_EQ(screen.x, 111);
    EXPECT_EQ(screen.y, 35);

    AVector2d world;
    camera.ScreenToWorld(AVector2d(10.5f, 20.7f), world);
    EXPECT_FLOAT_EQ(world.x, 600);
    EXPECT_FLOAT_EQ(world.y, 285);

    AVector2d inView;
    camera.WorldToView(AVector2d(700.25f, 300.5f), inView);
    EXPECT_FLOAT_EQ(inView.x, 100.25f);
    EXPECT_FLOAT_EQ(inView.y, 15.5f);
}

TEST_F(CameraTest, WorldToScreenFloorsAFractionalCentre) {
    // The clamped centre 400.5 puts the view's left at 0.5, so world x 0.5 maps to screen x 0.
    camera.SetLimits(0.5f, 0, 5000, 5000);
    camera.SetX(0);
    ASSERT_EQ(camera.ViewX(), 400.5f);
    AVector2d screen;
    camera.WorldToScreen(AVector2d(0.5f, 0), screen);
    EXPECT_EQ(screen.x, 0);
    camera.ScreenToWorld(AVector2d(0, 0), screen);
    EXPECT_EQ(screen.x, 0.5f) << "the way back is not rounded";
}

TEST_F(CameraTest, IsVisibleNeedsARealOverlap) {
    // The expected results fit centre and half sizes: 805 ± 10 overlaps the view's right edge at
    // 800, while 810 ± 10 only touches it.
    EXPECT_TRUE(camera.IsVisible(ARectangle(805, 215, 10, 10)));
    EXPECT_FALSE(camera.IsVisible(ARectangle(810, 215, 10, 10))) << "touching the right edge";
    EXPECT_FALSE(camera.IsVisible(ARectangle(400, -10, 400, 10))) << "touching the top edge";
}

TEST_F(CameraTest, ApplyClipsToTheViewport) {
    camera.viewportOrigin = AVector2d(0, 50);
    // Apply is expected to set the scissor to the viewport: origin (0, 50) and the 800 x 430 view
    // size.
    camera.Apply();
    EXPECT_EQ(device.graphics.GetScissor(), (platform::Rect{0, 50, 800, 430}));
}

}  // namespace
