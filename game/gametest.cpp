#include "game/gametest.h"

#include <ctime>

#include "framework/aimage.h"
#include "framework/aimagelibrary.h"
#include "framework/alayer.h"
#include "framework/ascene.h"
#include "game/gameaudio.h"
#include "game/mainmenu.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace {

constexpr int kMenuScene = 1;
constexpr int kUpdateRate = 30;

// The city is not built yet: play leads to an empty scene.
std::shared_ptr<AScene> MakeCityScene() {
    auto scene = std::make_shared<AScene>();
    scene->InitScene();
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
    StartAudio();
    // The one effect is loaded before a wrong accusation needs it.
    GetSound(u"loselife");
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
    if (id == 0) {
        return MakeCityScene();
    }
    return std::make_shared<MainMenu>();
}
