#include "framework/ascenemanager.h"

#include "framework/aimagelibrary.h"
#include "framework/ascene.h"
#include "platform/device.h"
#include "platform/gameclock.h"
#include "platform/graphics.h"

namespace {
ASceneManager* instance = nullptr;
}

ASceneManager* SceneManager() {
    return instance;
}

ASceneManager::~ASceneManager() {
    if (instance == this) {
        instance = nullptr;
    }
}

void ASceneManager::Init() {
    instance = this;
    currentScene = nullptr;
    lastMillis = platform::Millisecs();
    delta = 0;
    imagesWarmed = false;
    loadingShown = false;
    clearRed = clearGreen = clearBlue = 0;
}

void ASceneManager::OnTick() {
    UpdateDelta();
    // Hold the scene while it updates: a switch from inside its update must
    // not destroy it mid-call.
    if (const auto scene = currentScene) {
        scene->Update(delta);
    }
}

void ASceneManager::OnHide() {}

void ASceneManager::OnShow() {
    lastMillis = platform::Millisecs();
}

void ASceneManager::OnFrame() {
    frameMoves_ = false;
    const auto scene = currentScene;
    const DrawnPlaces::Scope drawn(drawnPlaces_, scene.get());
    DrawFrame();
}

void ASceneManager::DrawFrame() {
    auto& graphics = platform::CurrentGraphics();
    graphics.Clear(static_cast<float>(clearRed), static_cast<float>(clearGreen),
                   static_cast<float>(clearBlue));
    const auto scene = currentScene;
    if (!scene) {
        return;
    }
    int progress = scene->LoadingProgress();
    // Once the loading screen is on screen, the remaining steps need no
    // frame of their own between them: the window keeps showing it while
    // they run, as long as each step gets the scene further.
    // The frame in which they end still shows it, as the step before did.
    bool stepped = false;
    for (int last = -1; loadingShown && progress < 100 && progress > last; stepped = true) {
        last = progress;
        progress = scene->LoadingProgress();
    }
    if (progress < 100 || stepped) {
        RenderLoading(progress);
        loadingShown = true;
        // The loading picture stands still, whatever the scene behind it
        // did; and frames between ticks would run loading steps of their own.
        frameMoves_ = false;
        return;
    }
    if (!imagesWarmed) {
        // Every texture is touched once, then hidden under the clear colour
        // and the scene drawn over it in the same frame: the scene's first
        // frame does not stall on a texture, nor wait a frame of its own.
        PreloadAll();
        const platform::DrawingScope saved(graphics);
        graphics.SetColor(static_cast<float>(clearRed), static_cast<float>(clearGreen),
                          static_cast<float>(clearBlue));
        graphics.DrawRect(0, 0, static_cast<float>(graphics.Width()),
                          static_cast<float>(graphics.Height()));
        imagesWarmed = true;
    }
    scene->Render();
}

int ASceneManager::UpdateDelta() {
    platform::CurrentGameClock().Tick(UpdateRate());
    const int now = platform::Millisecs();
    delta = now - lastMillis;
    lastMillis = now;
    return delta;
}

void ASceneManager::RenderLoading(int) {}

std::shared_ptr<AScene> ASceneManager::CreateScene(int) {
    return nullptr;
}

std::shared_ptr<AScene> ASceneManager::SetScene(int id) {
    ReleaseTransient();
    auto scene = CreateScene(id);
    currentScene = scene;
    imagesWarmed = false;
    loadingShown = false;
    return scene;
}

int ASceneManager::ResetTimer() {
    lastMillis = platform::Millisecs();
    return lastMillis;
}

int ASceneManager::GetDelta() {
    return delta;
}

void ASceneManager::RestartClock() {
    platform::CurrentGameClock().Restart();
    lastMillis = 0;
    delta = 0;
}
