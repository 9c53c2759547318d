#include "framework/ascenemanager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/acamera.h"
#include "framework/aimagelibrary.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "platform/headless/device.h"

namespace {

class ScriptedScene : public AScene {
  public:
    explicit ScriptedScene(int id) : id(id) { InitScene(); }

    void Update(int delta) override {
        deltas.push_back(delta);
        if (onUpdate) {
            onUpdate();
        }
        ++updatesFinished;
    }
    int LoadingProgress() override { return progress; }
    void Render() override { ++renders; }

    int id;
    int progress = 100;
    int renders = 0;
    int updatesFinished = 0;
    std::vector<int> deltas;
    std::function<void()> onUpdate;
};

class ScriptedManager : public ASceneManager {
  public:
    std::shared_ptr<AScene> CreateScene(int id) override {
        created.push_back(id);
        if (id < 0) {
            return nullptr;
        }
        lastCreated = std::make_shared<ScriptedScene>(id);
        return lastCreated;
    }
    void RenderLoading(int progress) override { loadingFrames.push_back(progress); }

    std::vector<int> created;
    std::vector<int> loadingFrames;
    std::shared_ptr<ScriptedScene> lastCreated;
};

class SceneManagerTest : public ::testing::Test {
  protected:
    SceneManagerTest() {
        device.graphics.AddImage("bg.png", 800, 480);
        manager.Init();
        manager.SetUpdateRate(30);
    }

    std::shared_ptr<ScriptedScene> Current() {
        return std::static_pointer_cast<ScriptedScene>(manager.currentScene);
    }
    void Frame() {
        device.graphics.BeginFrame();
        manager.OnFrame();
        device.graphics.EndFrame();
    }
    // The wall clock moves by `ms`, which the game's time ignores.
    void Tick(int ms = 33) {
        device.clock.AdvanceMillisecs(ms);
        manager.OnTick();
    }

    platform::headless::Device device;
    ScriptedManager manager;
};

TEST_F(SceneManagerTest, InitialisationPublishesTheManager) {
    EXPECT_EQ(SceneManager(), &manager);
    EXPECT_EQ(manager.currentScene, nullptr);
}

TEST_F(SceneManagerTest, ShowsLoadingThenTheSceneOverItsWarmedUpPictures) {
    manager.clearRed = 10;
    manager.SetScene(1);
    const auto scene = Current();
    scene->progress = 40;
    Frame();
    Frame();
    EXPECT_EQ(manager.loadingFrames, (std::vector<int>{40, 40}));
    EXPECT_EQ(scene->renders, 0);

    GetImage(u"bg.png", 1, 0);
    scene->progress = 100;
    Tick();
    device.graphics.Reset();
    Frame();
    // The first frame of the scene: cleared, every picture drawn off screen,
    // covered with the clear colour, then the scene. Frames leave the game's
    // time alone, so how many there are between ticks changes nothing.
    EXPECT_EQ(scene->renders, 1);
    EXPECT_EQ(manager.lastMillis, 33);
    EXPECT_EQ(manager.delta, 33);
    ASSERT_EQ(device.graphics.Clears().size(), 1u);
    EXPECT_EQ(device.graphics.Clears()[0].red, 10);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].Left(), -800);
    EXPECT_EQ(quads[1].red, 10);
    EXPECT_FLOAT_EQ(quads[1].Right(), 800);
    EXPECT_FLOAT_EQ(quads[1].Bottom(), 480);

    Frame();
    EXPECT_EQ(scene->renders, 2);
    EXPECT_EQ(device.graphics.Quads().size(), 2u) << "pictures are warmed up once";
    Tick();
    EXPECT_EQ(scene->deltas, (std::vector<int>{33, 33}));
}

TEST_F(SceneManagerTest, ASceneThatNeverLoadsIsUpdatedButNeverDrawn) {
    manager.SetScene(1);
    const auto scene = Current();
    scene->progress = 99;
    for (int i = 0; i < 5; ++i) {
        Tick(33);
        Frame();
    }
    EXPECT_EQ(scene->deltas.size(), 5u);
    EXPECT_EQ(scene->renders, 0);
    EXPECT_EQ(manager.loadingFrames.size(), 5u);
}

TEST_F(SceneManagerTest, SwitchingFromInsideAnUpdateFinishesThatUpdate) {
    manager.SetScene(1);
    Frame();
    Frame();
    auto menu = Current();
    menu->onUpdate = [this] { manager.SetScene(0); };
    const std::weak_ptr<ScriptedScene> watch = menu;
    Tick(33);
    EXPECT_EQ(menu->updatesFinished, 1);
    const auto city = Current();
    ASSERT_EQ(city->id, 0);
    EXPECT_TRUE(city->deltas.empty());
    city->progress = 0;
    Frame();
    EXPECT_EQ(manager.loadingFrames.back(), 0);
    Tick(33);
    EXPECT_EQ(city->deltas.size(), 1u);
    // The old scene got no further call and nothing refers to it any more.
    EXPECT_EQ(menu->updatesFinished, 1);
    menu.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(SceneManagerTest, SwitchingReleasesTransientPicturesEveryTime) {
    manager.SetScene(1);
    GetImage(u"bg.png", 1, 0);
    manager.SetScene(0);
    const auto skipped = manager.lastCreated;
    GetImage(u"bg.png", 1, 0);
    manager.SetScene(1);
    EXPECT_EQ(device.graphics.LoadCount("bg.png"), 2);
    EXPECT_EQ(ImageLibrarySize(), 0u);
    Frame();
    Frame();
    EXPECT_EQ(skipped->renders, 0);
    EXPECT_EQ(manager.created, (std::vector<int>{1, 0, 1}));
}

TEST_F(SceneManagerTest, AFactoryThatGivesNothingLeavesOnlyTheClearColour) {
    manager.SetScene(1);
    EXPECT_EQ(manager.SetScene(-1), nullptr);
    EXPECT_EQ(manager.currentScene, nullptr);
    device.graphics.Reset();
    Tick(33);
    Frame();
    EXPECT_EQ(device.graphics.Clears().size(), 1u);
    EXPECT_TRUE(device.graphics.Calls().empty());
}

TEST_F(SceneManagerTest, EveryTickIsTheSameStepOfGameTimeWhateverTheWallClockDoes) {
    manager.SetScene(1);
    const auto scene = Current();
    // Slow, quick and stalled ticks on the wall clock, and a minimised spell.
    const int wall[] = {33, 1, 250, 0, 2000, 33};
    for (int i = 0; i < 30; ++i) {
        Tick(wall[i % 6]);
        if (i == 10) {
            device.clock.AdvanceMillisecs(60000);
            manager.OnShow();
        }
    }
    // 33, 33 and 34: thirty ticks are exactly one second.
    EXPECT_EQ(std::vector<int>(scene->deltas.begin(), scene->deltas.begin() + 6),
              (std::vector<int>{33, 33, 34, 33, 33, 34}));
    EXPECT_EQ(device.gameClock.Millisecs(), 1000);
    EXPECT_EQ(manager.lastMillis, 1000);

    // A tick without an update (a paused game) leaves the game clock where it is.
    manager.ResetTimer();
    EXPECT_EQ(device.gameClock.Millisecs(), 1000);
    Tick();
    EXPECT_EQ(manager.GetDelta(), 33);

    // A new game starts its time at 0, with the same steps as any other.
    manager.RestartClock();
    EXPECT_EQ(device.gameClock.Millisecs(), 0);
    EXPECT_EQ(manager.GetDelta(), 0);
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(std::vector<int>(scene->deltas.end() - 3, scene->deltas.end()),
              (std::vector<int>{33, 33, 34}));
}

}  // namespace

namespace {

// Notes where it is drawn, and where the camera's view is then.
class PlaceRecorder : public ADrawable {
  public:
    void Update(int deltaMs, AScene* scene, ALayer* layer) override {
        position->x += 10;
        ADrawable::Update(deltaMs, scene, layer);
    }
    void Render(ACamera* camera) override {
        drawnX.push_back(position->x);
        viewX.push_back(camera ? camera->view.x : 0);
    }
    std::vector<float> drawnX;
    std::vector<float> viewX;
};

class SceneManagerMotionTest : public SceneManagerTest {
  protected:
    SceneManagerMotionTest() {
        manager.currentScene = scene;
        scene->InitScene();
        auto layer = std::make_shared<ALayer>();
        layer->Init();
        layer->drawables.push_back(walker);
        scene->layers.push_back(layer);
        camera->Init(800, 480);
        scene->cameras.push_back(camera);
    }
    void TickMovingTheView() {
        manager.SetTickCount(manager.TickCount() + 1);
        camera->SetX(camera->view.x + 20);
        Tick();
    }
    void FrameAt(float phase) {
        manager.SetFramePhase(phase);
        Frame();
    }

    std::shared_ptr<AScene> scene = std::make_shared<AScene>();
    std::shared_ptr<PlaceRecorder> walker = std::make_shared<PlaceRecorder>();
    std::shared_ptr<ACamera> camera = std::make_shared<ACamera>();
};

// What moved in the last tick is drawn between where the tick found it and
// where it left it, at the frame's phase, and is back in its place after.
TEST_F(SceneManagerMotionTest, FramesBetweenTicksDrawWhatMovedPartOfTheWay) {
    TickMovingTheView();
    for (const float phase : {0.0f, 0.25f, 0.5f, 1.0f}) {
        FrameAt(phase);
        EXPECT_EQ(walker->drawnX.back(), 10 * phase) << phase;
        EXPECT_EQ(walker->viewX.back(), 400 + 20 * phase) << phase;
        EXPECT_TRUE(manager.FrameMoves());
        EXPECT_EQ(walker->position->x, 10);
        EXPECT_EQ(camera->view.x, 420);
    }
    // A tick that moves nothing: everything is drawn where it is, still.
    manager.SetTickCount(manager.TickCount() + 1);
    scene->layers[0]->active = false;
    Tick();
    FrameAt(0.5f);
    EXPECT_EQ(walker->drawnX.back(), 10);
    EXPECT_EQ(walker->viewX.back(), 420);
    EXPECT_FALSE(manager.FrameMoves());
}

}  // namespace
