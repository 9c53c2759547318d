#include "framework/ascenemanager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/aimagelibrary.h"
#include "framework/ascene.h"
#include "framework/enginestate.h"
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
    }
    ~SceneManagerTest() override { ResetEngineState(); }

    std::shared_ptr<ScriptedScene> Current() {
        return std::static_pointer_cast<ScriptedScene>(manager.currentScene);
    }
    void Frame() {
        device.graphics.BeginFrame();
        manager.OnFrame();
        device.graphics.EndFrame();
    }
    void Tick(int ms) {
        device.clock.AdvanceMillisecs(ms);
        manager.OnTick();
    }

    platform::headless::Device device;
    ScriptedManager manager;
};

TEST_F(SceneManagerTest, InitialisationPublishesTheManager) {
    EXPECT_EQ(SceneManager(), &manager);
    EXPECT_TRUE(manager.sceneStarting);
    EXPECT_EQ(manager.currentScene, nullptr);
}

TEST_F(SceneManagerTest, ShowsLoadingThenOneWarmUpFrameThenTheScene) {
    manager.clearRed = 10;
    manager.SetScene(1);
    const auto scene = Current();
    scene->progress = 40;
    device.clock.SetMillisecs(1000);
    Frame();
    Frame();
    EXPECT_EQ(manager.loadingFrames, (std::vector<int>{40, 40}));
    EXPECT_EQ(scene->renders, 0);
    EXPECT_EQ(manager.lastMillis, 0);  // the clock is not reset while loading

    GetImage(u"bg.png", 1, 0);
    scene->progress = 100;
    device.clock.SetMillisecs(1500);
    device.graphics.Reset();
    Frame();
    // The warm-up frame: cleared, every picture drawn off screen, then covered
    // with the clear colour; the scene itself is not drawn.
    EXPECT_EQ(scene->renders, 0);
    EXPECT_EQ(manager.lastMillis, 1500);
    EXPECT_EQ(manager.delta, 0);
    EXPECT_FALSE(manager.sceneStarting);
    ASSERT_EQ(device.graphics.Clears().size(), 1u);
    EXPECT_EQ(device.graphics.Clears()[0].red, 10);
    const auto quads = device.graphics.Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].Left(), -800);
    EXPECT_EQ(quads[1].red, 10);
    EXPECT_FLOAT_EQ(quads[1].Right(), 800);
    EXPECT_FLOAT_EQ(quads[1].Bottom(), 480);

    Frame();
    EXPECT_EQ(scene->renders, 1);
    // The first delta counts from the start frame.
    Tick(40);
    EXPECT_EQ(scene->deltas.back(), 40);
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
    EXPECT_TRUE(manager.sceneStarting);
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

TEST_F(SceneManagerTest, DeltasMeasureTicksAndSkipTimeSpentHidden) {
    device.clock.SetMillisecs(100);
    manager.ResetTimer();
    Tick(30);
    EXPECT_EQ(manager.GetDelta(), 30);
    device.clock.AdvanceMillisecs(60000);  // minimised
    manager.OnShow();
    Tick(33);
    EXPECT_EQ(manager.GetDelta(), 33);
    EXPECT_EQ(manager.UpdateDelta(), 0);
}

}  // namespace
