/*
 * Checks how AScene updates, draws and looks up its layers. With no camera, every layer is drawn
 * once with the scissor over the whole screen. With cameras, each camera draws every layer clipped
 * to its viewport, while a camera-ignoring layer is drawn unclipped and unshifted. The fixture's
 * helpers add named layers, drawables that share one recording resource, and 400 by 480 cameras.
 * InitScene empties the scene and lets everything in it be freed.
 */
#include "framework/ascene.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/aanimatedsprite.h"
#include "framework/aimage.h"

#include "headless_test.h"
#include "recording.h"

namespace {

// The full 800 by 480 screen, which two 400-wide viewports side by side cover.
constexpr platform::Rect kWholeScreen{0, 0, 800, 480};

class SceneTest : public HeadlessTest {
  protected:
    SceneTest() { scene.InitScene(); }

    std::shared_ptr<ALayer> AddLayer(const std::u16string& name) {
        auto layer = std::make_shared<ALayer>();
        layer->Init();
        layer->name = name;
        scene.layers.push_back(layer);
        return layer;
    }

    std::shared_ptr<RecordingDrawable> AddDrawable(ALayer& layer, float x, float y) {
        auto drawable = std::make_shared<RecordingDrawable>();
        drawable->resource = resource;
        drawable->position->x = x;
        drawable->position->y = y;
        // Half sizes of 5 make a drawable's quad start 5 left of its x, as the quad checks below
        // rely on.
        drawable->position->halfWidth = 5;
        drawable->position->halfHeight = 5;
        layer.drawables.push_back(drawable);
        return drawable;
    }

    std::shared_ptr<ACamera> AddCamera(float viewX, float originX) {
        auto camera = std::make_shared<ACamera>();
        camera->Init(400, 480);
        camera->SetX(viewX);
        camera->viewportOrigin = AVector2d(originX, 0);
        scene.cameras.push_back(camera);
        return camera;
    }

    std::shared_ptr<RecordingResource> resource = std::make_shared<RecordingResource>();
    AScene scene;
};

TEST_F(SceneTest, LoadsAtOnceByDefault) {
    // A plain scene reports itself fully loaded at once.
    EXPECT_EQ(scene.LoadingProgress(), 100);
}

TEST_F(SceneTest, WithoutCamerasEveryLayerIsDrawnOnceUnclipped) {
    AddDrawable(*AddLayer(u"back"), 50, 60);
    AddDrawable(*AddLayer(u"front"), 70, 80);
    scene.Render();
    // Layers are drawn in list order, so back comes before front.
    ASSERT_EQ(resource->draws.size(), 2u);
    EXPECT_EQ(resource->draws[0].x, 50);
    EXPECT_EQ(resource->draws[1].x, 70);
    for (const auto& call : device.graphics.Calls()) {
        EXPECT_EQ(call.scissor, kWholeScreen);
    }
}

TEST_F(SceneTest, EachCameraDrawsEveryLayerInItsViewport) {
    AddCamera(200, 0);
    AddCamera(1000, 400);
    AddDrawable(*AddLayer(u"world"), 100, 100);
    AddDrawable(*AddLayer(u"hud"), 700, 20);
    scene.GetLayer(u"hud")->ignoreCamera = true;
    // A small scissor set beforehand shows that Render leaves the whole screen as the scissor when
    // it is done.
    device.graphics.SetScissor(10, 10, 10, 10);
    scene.Render();

    // The world drawable is only in the first camera's view; the heads-up
    // layer is drawn through each camera, unclipped and without camera.
    const auto quads = device.graphics.Quads();
    // The world drawable at 100 appears once, at 95. The hud drawable at 700 appears once per
    // camera, both times at 695, unshifted by either view.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].Left(), 95);
    EXPECT_EQ(quads[1].Left(), 695);
    EXPECT_EQ(quads[2].Left(), 695);
    const auto& calls = device.graphics.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The world quad alone is clipped to the first camera. The two hud quads share the second call
    // under the full-screen scissor, and the second camera's viewport gets no call because nothing
    // of the world falls in it.
    EXPECT_EQ(calls[0].scissor, (platform::Rect{0, 0, 400, 480}));
    EXPECT_EQ(calls[0].quads.size(), 1u);
    EXPECT_EQ(calls[1].scissor, kWholeScreen);
    EXPECT_EQ(device.graphics.GetScissor(), kWholeScreen);
}

TEST_F(SceneTest, UpdateHandsEveryLayerTheScene) {
    auto back = AddDrawable(*AddLayer(u"back"), 0, 0);
    auto front = AddDrawable(*AddLayer(u"front"), 0, 0);
    scene.Update(33);
    ASSERT_EQ(front->updates.size(), 1u);
    // Each drawable is handed the scene, its own layer and the step.
    EXPECT_EQ(back->updates[0].scene, &scene);
    EXPECT_EQ(front->updates[0].layer, scene.layers[1].get());
    EXPECT_EQ(front->updates[0].deltaMs, 33);
}

TEST_F(SceneTest, FindsLayersAndDrawablesByExactName) {
    auto objects = AddLayer(u"layer_Objetos");
    auto twin = AddLayer(u"layer_Objetos");
    auto map = AddDrawable(*AddLayer(u"layer_Colisiones"), 0, 0);
    map->name = u"Colisiones";
    auto hidden = AddDrawable(*twin, 0, 0);
    hidden->name = u"Colisiones";

    EXPECT_EQ(scene.GetLayer(u"layer_Objetos"), objects);
    EXPECT_EQ(scene.GetLayer(u"layer_objetos"), nullptr);
    // The twin layer comes before the collision layer, so its drawable is found first. GetLayer
    // likewise returns the first of the two same-named layers.
    EXPECT_EQ(scene.FindDrawable(u"Colisiones"), hidden) << "layers are searched in order";
    EXPECT_EQ(scene.FindDrawable(u"Nada"), nullptr);

    scene.InitScene();
    EXPECT_TRUE(scene.layers.empty());
    EXPECT_EQ(scene.GetLayer(u"layer_Objetos"), nullptr);
}

TEST_F(SceneTest, DroppingTheSceneFreesEverythingInIt) {
    device.graphics.AddImage("target.png", 30, 30);
    device.graphics.AddImage("body1.png", 120, 240);
    auto layer = AddLayer(u"layer_Objetos");
    auto image = std::make_shared<AImage>(u"target.png");
    auto person = std::make_shared<AAnimatedSprite>(u"body1.png", 40, 60, 0, 0);
    auto box = std::make_shared<ACollisionRectangle>();
    // The box's owner is the sprite's position, so after the test's own references are dropped
    // only the scene's objects still refer to one another.
    box->Init(0, 13, 20, 18, person->position);
    layer->drawables = {image, person};
    layer->AddCollider(box);
    layer->AddObstacle(std::make_shared<ARectangle>(0, 0, 24, 24));
    AddCamera(0, 0);
    scene.Update(33);
    scene.Render();

    const std::weak_ptr<ALayer> watchLayer = layer;
    const std::weak_ptr<AImage> watchImage = image;
    const std::weak_ptr<ADrawable> watchPerson = person;
    const std::weak_ptr<ARectangle> watchPosition = person->position;
    const std::weak_ptr<ACollisionRectangle> watchBox = box;
    // The test drops its own references first, so that after InitScene every watched object, the
    // sprite's position included, must expire.
    layer.reset();
    image.reset();
    person.reset();
    box.reset();
    scene.InitScene();
    EXPECT_TRUE(watchLayer.expired());
    EXPECT_TRUE(watchImage.expired());
    EXPECT_TRUE(watchPerson.expired());
    EXPECT_TRUE(watchPosition.expired());
    EXPECT_TRUE(watchBox.expired());
}

}  // namespace
