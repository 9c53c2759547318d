#pragma once

// Shared by the city probes of the desktop (city_probe.cpp) and of the
// browser (tests/browser/city_probe.cpp), so that both builds draw the same.

#include <memory>

#include "framework/acamera.h"
#include "framework/ascene.h"
#include "framework/atiledscene.h"
#include "framework/atilemap.h"
#include "game/gametest.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/input.h"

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
