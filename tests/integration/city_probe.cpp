// Runs the game straight into its city scene in a real window, so that a test
// can capture the city and scroll it with the keys. When stopped it prints
// the camera's centre, so the capture can be matched to the map.
// Usage: city_probe (from a directory that holds the game's data/)

#include <csignal>
#include <cstdio>

#include "framework/acamera.h"
#include "framework/aimagelibrary.h"
#include "framework/ascene.h"
#include "framework/atiledscene.h"
#include "framework/atilemap.h"
#include "game/gamestate.h"
#include "game/gametest.h"
#include "platform/desktop/audio.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/graphics.h"
#include "platform/desktop/window.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/gameclock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/loop.h"
#include "platform/storage.h"

namespace {

// The city alone, without a game in it: no people and no heads-up display
// over the map, the view scrolled with W, A, S, D or the arrows and kept over
// the map, as in the game.
class CityView : public ATiledScene {
  public:
    void Update(int delta) override {
        if (IsLoaded() && !limitsSet_) {
            limitsSet_ = true;
            if (const auto map = std::dynamic_pointer_cast<ATileMap>(FindDrawable(u"Colisiones"))) {
                const ARectangle& p = *map->position;
                camera->SetLimits(p.Left(), p.Top(), p.Right(), p.Bottom());
            }
        }
        if (IsLoaded()) {
            const platform::Input& input = platform::CurrentInput();
            const auto held = [&input](int letter, int arrow) {
                return input.KeyDown(letter) || input.KeyDown(arrow);
            };
            if (held(platform::key::kW, platform::key::kUp)) {
                camera->SetY(camera->ViewY() - 20);
            } else if (held(platform::key::kS, platform::key::kDown)) {
                camera->SetY(camera->ViewY() + 20);
            } else if (held(platform::key::kD, platform::key::kRight)) {
                camera->SetX(camera->ViewX() + 20);
            } else if (held(platform::key::kA, platform::key::kLeft)) {
                camera->SetX(camera->ViewX() - 20);
            }
        }
        ATiledScene::Update(delta);
    }

    std::shared_ptr<ACamera> camera = std::make_shared<ACamera>();

  private:
    bool limitsSet_ = false;
};

class CityProbe : public GameTest {
  public:
    void OnStart() override {
        GameTest::OnStart();
        SetScene(0);
    }
    std::shared_ptr<AScene> CreateScene(int id) override {
        if (id != 0) {
            return GameTest::CreateScene(id);
        }
        auto city = std::make_shared<CityView>();
        city->Init(u"crimecity.tmx", false);
        // The bottom 50 pixels of the screen are the game's bar.
        city->camera->Init(platform::Graphics::kCanvasWidth,
                           platform::Graphics::kCanvasHeight - 50);
        city->camera->SetX(0);
        city->camera->SetY(0);
        city->cameras.push_back(city->camera);
        return city;
    }
};

void OnStopSignal(int) {
    platform::RequestStop();
}

}  // namespace

int main() {
    platform::Input input;
    std::string reason;
    auto window = platform::desktop::Window::Open(platform::Graphics::kCanvasWidth,
                                                  platform::Graphics::kCanvasHeight, "Brackenfold",
                                                  input, reason);
    if (!window) {
        std::puts(reason.c_str());
        return 1;
    }
    std::signal(SIGTERM, OnStopSignal);
    platform::desktop::Audio audio;  // never opened: the city plays nothing
    platform::desktop::Graphics graphics(*window);
    platform::desktop::Clock clock;
    platform::Storage storage("city_probe.state");
    platform::GameClock gameClock;
    // The test links the data into the working directory.
    const platform::Device device{window.get(), &graphics, &input,     &audio,
                                  &clock,       &storage,  &gameClock, "./data/"};
    platform::DeviceScope scope(device);
    {
        CityProbe game;
        game.Init(7);
        platform::Loop(device, game).Run();
        const auto& camera = game.currentScene->cameras.at(0);
        std::printf("view %g %g\n", camera->ViewX(), camera->ViewY());
    }
    ResetGameState();
    return 0;
}
