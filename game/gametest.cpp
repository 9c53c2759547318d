#include "game/gametest.h"

#include <ctime>

#include "framework/aimage.h"
#include "framework/aimagelibrary.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "game/cityview.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace {

constexpr int kCityScene = 0;
constexpr int kMenuScene = 1;
constexpr int kUpdateRate = 30;

// The menu scene: for now its background picture alone.
std::shared_ptr<AScene> MakeMenuScene() {
    const auto& graphics = platform::CurrentGraphics();
    auto scene = std::make_shared<AScene>();
    scene->InitScene();
    auto layer = std::make_shared<ALayer>();
    layer->Init();
    auto background = std::make_shared<AImage>(u"bg.png");
    background->position->x = static_cast<float>(graphics.Width() / 2);
    background->position->y = static_cast<float>(graphics.Height() / 2);
    layer->drawables.push_back(background);
    scene->layers.push_back(layer);
    return scene;
}

}  // namespace

void GameTest::Init(std::optional<std::uint32_t> seed) {
    ASceneManager::Init();
    fixedSeed_ = seed;
}

void GameTest::OnStart() {
    loadingImage = GetImage(u"loading.jpg", 1, 0);
    // Every later scene switch releases the pictures not marked persistent,
    // and this one is drawn while each of those scenes loads.
    SetPersistent(u"loading.jpg", true);
    SetScene(kMenuScene);
    platform::SeedRandom(fixedSeed_ ? *fixedSeed_ : static_cast<std::uint32_t>(std::time(nullptr)));
    SetUpdateRate(kUpdateRate);
}

void GameTest::RenderLoading(int) {
    if (loadingImage) {
        platform::CurrentGraphics().DrawImage(*loadingImage, 0, 0);
    }
}

std::shared_ptr<AScene> GameTest::CreateScene(int id) {
    sceneId = id;
    return id == kCityScene ? MakeCityView() : MakeMenuScene();
}
